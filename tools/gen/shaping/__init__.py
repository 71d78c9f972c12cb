"""The parts of the shaping tables, a module each, which tools/gen/gen_shaping.py runs: joining
reads the joining types and makes the joining classes, forms makes the presentation-form and
expansion tables from the compatibility decompositions, contexts holds the form and joiner
tables, and emit writes them all as C++."""
