// A library in the place of data/app.so that lacks the app's entry.
extern "C" __attribute__((visibility("default"))) int zelto_not_the_entry()
{
    return 0;
}
