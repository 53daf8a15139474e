// placeholder until the system stand-in is written
void system_placeholder() {}
