// The module's own translation unit; everything it contains comes from the binding library,
// linked whole so that its initialiser and napi_register_module_v1 are kept.
