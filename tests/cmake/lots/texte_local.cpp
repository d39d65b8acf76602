// A file-local `texte`.
#include <string>
namespace {
std::string texte()
{
    return "a";
}
}
std::string lit()
{
    return texte();
}
