"""Drives the built posterly on its own display, as a person would."""
