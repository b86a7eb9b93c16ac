#pragma once

// The application: runs until it terminates and returns its exit status.
namespace OrvalieApp {
int main(int& argc, char** argv);
}
