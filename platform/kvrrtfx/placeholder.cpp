// placeholder until the kvrrtfx stand-in is written
void kvrrtfx_placeholder() {}
