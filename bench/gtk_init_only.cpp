// The floor for the second-launch benchmark: a program that only initialises
// GTK, which opens the display, and ends.
#include <gtk/gtk.h>

int main(int argc, char** argv)
{
    return gtk_init_check(&argc, &argv) ? 0 : 1;
}
