// Placeholder so that every library has at least one source file.
