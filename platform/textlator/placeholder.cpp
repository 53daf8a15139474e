// placeholder until the textlator stand-in is written
void textlator_placeholder() {}
