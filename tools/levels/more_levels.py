"""Levels 11 and on, written by make_levels.py with the first ten (same pieces, same checks)."""

LEVELS = {}
