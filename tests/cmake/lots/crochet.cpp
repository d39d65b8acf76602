// A file-local function whose type names a keyword before its name.
#include <functional>
namespace {
std::function<void()>& crochet()
{
    static std::function<void()> f;
    return f;
}
}
void arme()
{
    crochet() = [] {};
}
