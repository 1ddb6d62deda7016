// Entry point of the console UCI engine.
int main() { return 0; }
