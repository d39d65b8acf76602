// Calls a `crochet` of its own namespace, which the other file's would meet.
void crochet();
void tire()
{
    crochet();
}
