// placeholder until the kvdom stand-in is written
void kvdom_placeholder() {}
