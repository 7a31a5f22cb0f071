// dorvanex-bench-startup-core: the least a Qt Core program does, the yardstick for the command
// line's instructions (cli_commands.cpp): it starts its application and prints one line.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    std::printf("dorvanex\n");
    return 0;
}
