// KVDLGLIB has no code: it is a resource module (see kvdlglib.rc).
