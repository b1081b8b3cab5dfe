/*
 * Runs CVantorCtl on the arguments after the program's name.
 */
#include "CVantorCtl.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> astrArgs(argv + 1, argv + argc);
    return CVantorCtl(std::cout, std::cerr).Run(astrArgs);
}
