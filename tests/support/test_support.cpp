// Shared test support; filled in by the foundation.
