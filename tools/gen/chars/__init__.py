"""The families of the built-in character tables, a module each, which tools/gen/gen_chars.py
runs: ucd reads the inputs, emit packs the values into two-stage tables and writes C++."""
