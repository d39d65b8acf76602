// Writes `int`, which no file can declare.
int deux()
{
    return static_cast<int>(2.0);
}
