// placeholder until the runtime stand-in is written
void runtime_placeholder() {}
