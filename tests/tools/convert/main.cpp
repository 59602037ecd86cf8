#include "support/coremain.h"

int main(int argc, char** argv)
{
    return tvRunCoreTests(argc, argv);
}
