/*
 * A plug-in the tests script. Its library name is its file's name without
 * ".so" ("a.so" is plug-in "a"), unless "<stem>.script" beside it says
 * otherwise:
 *   library=NAME        the name it gives
 *   abi=N               the interface version it claims
 *   without=M1,M2       members it leaves out (Enabled, Initialize, ...)
 *
 * It answers from "answers.ini" in the folder Initialize gives it, one
 * "key=value" a line:
 *   record=1                    append every call to calls.txt there
 *                               (destroy too, as "destroy|")
 *   <member> <code>=<answer>    returnlabel, ReturnSlider, ReturnIndicator,
 *                               ReturnIndicatorEx, processcommand, Properties
 *   rewrite <code>=<text>       any member given that code leaves text in it
 *   execute <code>=<command>    processcommand of code runs the command;
 *   executewait <code>=<cmd>    ... with wait (IndicatorClick of code too)
 *   screen <code>=<id>          processcommand of code leaves that screen id
 *   info <code>=<label code>    processcommand of code logs that label's text
 *   big <code>=1                returnlabel answers 10 MiB of "x"
 *   fail <member>=1             that member reports a failed call
 *   crash <code>=1, hang <code>=1   processcommand of code crashes or hangs
 *                               (crash also in returnlabel)
 *   sleep <code>=N              processcommand of code sleeps N seconds
 *   leak <code>=N               processcommand of code allocates N bytes and
 *                               loses them (a leak for the leak check to find)
 *   crash Initialize=1          Initialize crashes once it has read this
 * and "crashload=1" in "<stem>.script" crashes the library as it is loaded;
 * "noinfo=1" there makes dw_plugin_info answer NULL;
 * "marker=PATH" there makes it create that file as it is loaded.
 * Answers are looked up by the code as given, before any rewrite.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "dashwright/dw_plugin.h"

#define SCRIPT_MAX_LINES 256

typedef struct script_line {
  char *key; /* "member code" */
  char *value;
} script_line;

typedef struct script_plugin {
  const dw_plugin_host *host;
  char folder[4096];
  script_line lines[SCRIPT_MAX_LINES];
  int count;
  int record;
} script_plugin;

/* ---- What the library says of itself ---- */

static char script_library[256];
static char script_without[1024];
static unsigned script_abi = DW_PLUGIN_ABI;
static int script_configured;
static int script_crash_on_load;
static int script_no_info;
static char script_marker[1024];

static void script_trim(char *s) {
  size_t n = strlen(s);
  while (n > 0 && (s[n - 1] == '\n' || s[n - 1] == '\r' || s[n - 1] == ' ')) s[--n] = 0;
}

/* The file this library was loaded from: the program loads it through an
 * open descriptor, which names the file. */
static void script_own_path(char *out, size_t size) {
  Dl_info info;
  out[0] = 0;
  if (!dladdr((void *)script_own_path, &info) || !info.dli_fname) return;
  ssize_t n = readlink(info.dli_fname, out, size - 1);
  if (n > 0) out[n] = 0;
  else snprintf(out, size, "%s", info.dli_fname);
}

static void script_configure(void) {
  char path[4096], conf[4200], line[1024];
  FILE *f;
  if (script_configured) return;
  script_configured = 1;
  script_own_path(path, sizeof path);
  char *slash = strrchr(path, '/');
  char *stem = slash ? slash + 1 : path;
  snprintf(script_library, sizeof script_library, "%s", stem);
  char *dot = strstr(script_library, ".so");
  if (dot) *dot = 0;
  dot = strstr(path, ".so");
  if (dot) *dot = 0;
  snprintf(conf, sizeof conf, "%s.script", path);
  f = fopen(conf, "r");
  if (!f) return;
  while (fgets(line, sizeof line, f)) {
    script_trim(line);
    if (strncmp(line, "library=", 8) == 0) snprintf(script_library, sizeof script_library, "%s", line + 8);
    else if (strncmp(line, "abi=", 4) == 0) script_abi = (unsigned)atoi(line + 4);
    else if (strncmp(line, "crashload=", 10) == 0) script_crash_on_load = atoi(line + 10);
    else if (strncmp(line, "noinfo=", 7) == 0) script_no_info = atoi(line + 7);
    else if (strncmp(line, "marker=", 7) == 0) snprintf(script_marker, sizeof script_marker, "%s", line + 7);
    else if (strncmp(line, "without=", 8) == 0) snprintf(script_without, sizeof script_without, ",%s,", line + 8);
  }
  fclose(f);
}

static int script_lacks(const char *member) {
  char wanted[128];
  snprintf(wanted, sizeof wanted, ",%s,", member);
  return strstr(script_without, wanted) != NULL;
}

/* ---- Its answers ---- */

static const char *script_find(const script_plugin *p, const char *kind, const char *code) {
  if (p->count == 0) return NULL;
  const size_t n = strlen(kind);
  for (int i = 0; i < p->count; ++i) {
    const char *key = p->lines[i].key;
    if (strncmp(key, kind, n) == 0 && key[n] == ' ' && strcmp(key + n + 1, code) == 0) return p->lines[i].value;
  }
  return NULL;
}

static void script_load(script_plugin *p) {
  char path[4200], line[4096];
  FILE *f;
  snprintf(path, sizeof path, "%sanswers.ini", p->folder);
  f = fopen(path, "r");
  if (!f) return;
  while (fgets(line, sizeof line, f) && p->count < SCRIPT_MAX_LINES) {
    script_trim(line);
    char *eq = strchr(line, '=');
    if (!eq) continue;
    *eq = 0;
    if (strcmp(line, "record") == 0) {
      p->record = atoi(eq + 1);
      continue;
    }
    p->lines[p->count].key = strdup(line);
    p->lines[p->count].value = strdup(eq + 1);
    p->count++;
  }
  fclose(f);
}

static void script_note(const script_plugin *p, const char *member, const char *a, const char *b) {
  char path[4200];
  FILE *f;
  if (!p->record) return;
  snprintf(path, sizeof path, "%scalls.txt", p->folder);
  f = fopen(path, "a");
  if (!f) return;
  fprintf(f, "%s|%s%s%s\n", member, a, b ? "|" : "", b ? b : "");
  fclose(f);
}

static int script_failing(const script_plugin *p, const char *member) {
  const char *v = script_find(p, "fail", member);
  return v && atoi(v) != 0;
}

/* Answers from the code as given, then rewrites it when asked to. */
static void script_rewrite(const script_plugin *p, dw_text *code, const char *given) {
  const char *to = script_find(p, "rewrite", given);
  if (to) p->host->set_text(code, to);
}

static void script_destroy(void *self) {
  script_plugin *p = self;
  script_note(p, "destroy", "", NULL);
  for (int i = 0; i < p->count; ++i) {
    free(p->lines[i].key);
    free(p->lines[i].value);
  }
  free(p);
}

static int script_enabled(void *self, int flag) {
  script_plugin *p = self;
  script_note(p, "Enabled", flag ? "1" : "0", NULL);
  return script_failing(p, "Enabled");
}

static int script_initialize(void *self, const char *path) {
  script_plugin *p = self;
  snprintf(p->folder, sizeof p->folder, "%s", path);
  script_load(p);
  script_note(p, "Initialize", path, NULL);
  if (script_find(p, "crash", "Initialize")) raise(SIGSEGV);
  return script_failing(p, "Initialize");
}

static int script_properties(void *self, dw_text *key, dw_text *answer) {
  script_plugin *p = self;
  const char *v = script_find(p, "Properties", key->value);
  script_note(p, "Properties", key->value, NULL);
  if (script_failing(p, "Properties") || !v) return 1;
  p->host->set_text(answer, v);
  return 0;
}

static int script_processcommand(void *self, dw_text *cmd, dw_screen_id *screen, int32_t *result) {
  script_plugin *p = self;
  const char *given = cmd->value; /* valid until cmd is set */
  script_note(p, "processcommand", given, NULL);
  if (script_find(p, "crash", given)) raise(SIGSEGV);
  if (script_find(p, "hang", given))
    for (;;) pause();
  const char *nap = script_find(p, "sleep", given);
  if (nap) sleep((unsigned)atoi(nap));
  const char *lose = script_find(p, "leak", given);
  if (lose) {
    /* Noted, so that the compiler keeps the allocation; then forgotten. */
    void *lost = malloc((size_t)atoi(lose));
    script_note(p, "lost", lost ? "1" : "0", NULL);
  }
  const char *run = script_find(p, "execute", given);
  if (run) p->host->execute(p->host, run, 0);
  run = script_find(p, "executewait", given);
  if (run) p->host->execute(p->host, run, 1);
  const char *info = script_find(p, "info", given);
  if (info) {
    char value[64], line[512];
    const long length = p->host->get_info(p->host, info, "", value, sizeof value);
    snprintf(line, sizeof line, "info %s: %s (%ld bytes)", info, value, length);
    p->host->log(p->host, line);
  }
  const char *id = script_find(p, "screen", given);
  if (id) *screen = (dw_screen_id)strtoull(id, NULL, 10);
  const char *answer = script_find(p, "processcommand", given);
  if (answer) *result = atoi(answer);
  script_rewrite(p, cmd, given);
  return script_failing(p, "processcommand");
}

static int script_returnlabel(void *self, dw_text *code, dw_text *format, dw_text *answer) {
  script_plugin *p = self;
  const char *given = code->value; /* valid until code is set */
  script_note(p, "returnlabel", given, format->value);
  if (script_find(p, "crash", given)) raise(SIGSEGV);
  if (script_failing(p, "returnlabel")) return 1;
  if (script_find(p, "big", given)) {
    size_t n = 10u * 1024u * 1024u;
    char *big = malloc(n + 1);
    if (big) {
      memset(big, 'x', n);
      big[n] = 0;
      p->host->set_text(answer, big);
      free(big);
    }
  } else {
    const char *v = script_find(p, "returnlabel", given);
    if (v) p->host->set_text(answer, v);
  }
  script_rewrite(p, code, given);
  return 0;
}

static int script_returnslider(void *self, dw_text *code, int32_t *value) {
  script_plugin *p = self;
  const char *given = code->value; /* valid until code is set */
  script_note(p, "ReturnSlider", given, NULL);
  const char *v = script_find(p, "ReturnSlider", given);
  *value = v ? atoi(v) : -1;
  script_rewrite(p, code, given);
  return script_failing(p, "ReturnSlider");
}

static int script_indicator(script_plugin *p, const char *member, dw_text *code, dw_text *answer) {
  const char *given = code->value; /* valid until code is set */
  script_note(p, member, given, NULL);
  const char *v = script_find(p, member, given);
  if (v) p->host->set_text(answer, v);
  script_rewrite(p, code, given);
  return script_failing(p, member);
}

static int script_returnindicator(void *self, dw_text *code, dw_text *answer) {
  return script_indicator(self, "ReturnIndicator", code, answer);
}

static int script_returnindicatorex(void *self, dw_text *code, dw_text *answer) {
  return script_indicator(self, "ReturnIndicatorEx", code, answer);
}

static int script_indicatorclick(void *self, dw_text *code) {
  script_plugin *p = self;
  const char *given = code->value; /* valid until code is set */
  script_note(p, "IndicatorClick", given, NULL);
  /* A touch may run a command at once (the program is not busy then). */
  const char *run = script_find(p, "executewait", given);
  if (run) p->host->execute(p->host, run, 1);
  script_rewrite(p, code, given);
  return script_failing(p, "IndicatorClick");
}

static int script_setslider(void *self, dw_text *code, int32_t *value, int *flag) {
  script_plugin *p = self;
  char number[32];
  snprintf(number, sizeof number, "%d|%d", (int)*value, *flag);
  script_note(p, "SetSlider", code->value, number);
  return script_failing(p, "SetSlider");
}

static dw_plugin_table script_table;

static void script_fill_table(void) {
  script_table.abi = script_abi;
  script_table.size = sizeof script_table;
  script_table.destroy = script_destroy;
  script_table.Enabled = script_lacks("Enabled") ? NULL : script_enabled;
  script_table.Initialize = script_lacks("Initialize") ? NULL : script_initialize;
  script_table.Properties = script_lacks("Properties") ? NULL : script_properties;
  script_table.processcommand = script_lacks("processcommand") ? NULL : script_processcommand;
  script_table.returnlabel = script_lacks("returnlabel") ? NULL : script_returnlabel;
  script_table.ReturnSlider = script_lacks("ReturnSlider") ? NULL : script_returnslider;
  script_table.ReturnIndicator = script_lacks("ReturnIndicator") ? NULL : script_returnindicator;
  script_table.ReturnIndicatorEx = script_lacks("ReturnIndicatorEx") ? NULL : script_returnindicatorex;
  script_table.IndicatorClick = script_lacks("IndicatorClick") ? NULL : script_indicatorclick;
  script_table.SetSlider = script_lacks("SetSlider") ? NULL : script_setslider;
}

/* The library's own start-up code, run as it is loaded. */
__attribute__((constructor)) static void script_on_load(void) {
  script_configure();
  if (script_marker[0]) {
    FILE *marker = fopen(script_marker, "w");
    if (marker) fclose(marker);
  }
  if (script_crash_on_load) raise(SIGSEGV);
}

#ifndef SCRIPT_PLUGIN_WITHOUT_INFO
static const char *const script_classes[] = {"DWExtension", NULL};
static dw_plugin_about script_about;

const dw_plugin_about *dw_plugin_info(void) {
  script_configure();
  if (script_no_info) return NULL;
  script_about.abi = script_abi;
  script_about.library = script_library;
  script_about.class_names = script_classes;
  return &script_about;
}
#endif

int dw_plugin_create(const char *class_name, const dw_plugin_host *host, void **instance,
                     const dw_plugin_table **table) {
  script_plugin *p;
  if (strcmp(class_name, "DWExtension") != 0) return 1;
  script_configure();
  script_fill_table();
  p = calloc(1, sizeof *p);
  if (!p) return 1;
  p->host = host;
  *instance = p;
  *table = &script_table;
  return 0;
}
