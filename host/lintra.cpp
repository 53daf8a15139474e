// Command-line host: stands in for the suite's host application.
#include <cstdio>
int main(int argc, char** argv)
{
    (void)argv;
    if (argc < 2) {
        std::fprintf(stderr, "usage: lintra calc POSITION.kvx | lintra dump POSITION.kvx [ELEMENT]\n");
        return 2;
    }
    return 2;
}
