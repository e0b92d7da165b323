// Keeps a folder target buildable while it has no sources of its own.
