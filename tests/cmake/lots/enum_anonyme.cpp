// Declares an unnamed enumeration with a fixed type: it names no type of the file.
namespace {
enum : int { Premier = 1 };
}
int premier()
{
    return Premier;
}
