"""The parts of the default collation data, a module each, which tools/gen/gen_collation.py
runs: uca reads the default table, pages packs the weight pages, expansions the expansion
list, contractions and combining_sequences hold the lists given as they are, variants makes
the tailored pages, flat_pages the flat page tables of walks over text, and emit writes them
all as C++."""
