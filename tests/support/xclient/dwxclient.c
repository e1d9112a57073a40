/* A tiny X program for the window tests: one 200 x 100 window with a
 * caption and a class, that prints what happens to it, one line each:
 *   ready 0x<window id>       mapped and listening
 *   key <keysym name>         a key pressed (as typed, Shift applied; the
 *                             modifier keys themselves are not printed;
 *                             "Control+" stands before it while Ctrl is held)
 *   map / unmap               shown / hidden
 *   close                     asked to close (WM_DELETE_WINDOW); then it ends
 *
 *   dwxclient CAPTION CLASS [--no-delete]
 * With --no-delete the window does not offer WM_DELETE_WINDOW, so the only
 * way to close it is to disconnect it. It ends with status 0 when asked to
 * close, 1 when its connection is lost. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int OnIoError(Display* d) {
  (void)d;
  printf("lost\n");
  fflush(stdout);
  exit(1);
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: dwxclient CAPTION CLASS [--no-delete]\n");
    return 2;
  }
  const int offerDelete = !(argc > 3 && strcmp(argv[3], "--no-delete") == 0);
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "dwxclient: no X server\n");
    return 2;
  }
  XSetIOErrorHandler(OnIoError);
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 200, 100, 0, 0, 0xFFFFFF);
  XStoreName(d, w, argv[1]);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                  (const unsigned char*)argv[1], (int)strlen(argv[1]));
  XClassHint hint = {argv[2], argv[2]};
  XSetClassHint(d, w, &hint);
  Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
  Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
  if (offerDelete) XSetWMProtocols(d, w, &deleteWindow, 1);
  XSelectInput(d, w, KeyPressMask | StructureNotifyMask);
  XMapWindow(d, w);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    switch (e.type) {
      case MapNotify: {
        static int first = 1;
        if (first) {
          first = 0;
          printf("ready 0x%lx\n", (unsigned long)w);
        } else {
          printf("map\n");
        }
        break;
      }
      case UnmapNotify: printf("unmap\n"); break;
      case KeyPress: {
        char text[16];
        KeySym sym = 0;
        XLookupString(&e.xkey, text, sizeof text, &sym, NULL);
        if (IsModifierKey(sym)) break;
        const char* name = XKeysymToString(sym);
        printf("key %s%s\n", (e.xkey.state & ControlMask) ? "Control+" : "", name ? name : "?");
        break;
      }
      case ClientMessage:
        if (e.xclient.message_type == protocols && (Atom)e.xclient.data.l[0] == deleteWindow) {
          printf("close\n");
          fflush(stdout);
          XCloseDisplay(d);
          return 0;
        }
        break;
      default: break;
    }
    fflush(stdout);
  }
}
