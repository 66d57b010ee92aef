// Placeholder so the library has a source until the framework core lands.
