#include "platform/display/XConnection.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

#include "platform/system/Log.h"

namespace dw::platform {
namespace {

Display* connection = nullptr;
// Once broken, never reopened in this run: a dead server stays dead.
bool broken = false;
bool errorLogged = false;
int trapDepth = 0;
unsigned long trappedErrors = 0;

int OnError(Display* display, XErrorEvent* event) {
  if (trapDepth > 0) {
    ++trappedErrors;
    return 0;
  }
  if (!errorLogged) {
    char text[256] = {};
    XGetErrorText(display, event->error_code, text, sizeof text);
    WritePlatformLog("X error: " + std::string(text) + " (request " + std::to_string(event->request_code) + ")");
    errorLogged = true;
  }
  return 0;
}

// Xlib exits after its I/O error handler unless an exit handler returns:
// the connection is given up and the program goes on without X.
int OnIoError(Display*) {
  WritePlatformLog("X connection lost: the X back ends are dropped");
  broken = true;
  return 0;
}

void OnIoExit(Display*, void*) { broken = true; }

}  // namespace

Display* XConnection::Get() {
  if (broken) return nullptr;
  if (connection) return connection;
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return nullptr;
  XSetErrorHandler(OnError);
  XSetIOErrorHandler(OnIoError);
  connection = XOpenDisplay(name);
  if (connection) XSetIOErrorExitHandler(connection, OnIoExit, nullptr);
  return connection;
}

XErrorTrap::XErrorTrap(Display* display, bool syncAtEnd)
    : display_(display), syncAtEnd_(syncAtEnd), before_(trappedErrors) {
  ++trapDepth;
}

XErrorTrap::~XErrorTrap() {
  if (display_ && syncAtEnd_ && !broken) XSync(display_, False);
  --trapDepth;
}

bool XErrorTrap::Failed() {
  if (display_ && !broken) XSync(display_, False);
  return broken || trappedErrors != before_;
}

void XConnection::Close() {
  if (connection && !broken) XCloseDisplay(connection);
  connection = nullptr;
  broken = false;
  errorLogged = false;
}

}  // namespace dw::platform
