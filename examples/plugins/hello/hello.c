/*
 * The smallest useful plug-in: a label code, an indicator code and a
 * command of its own.
 *
 *   cc -shared -fPIC -I include -o libhello.so examples/plugins/hello/hello.c
 *
 * Put libhello.so in the plug-ins folder (the setting "pluginspath"; by
 * default "Plugins" beside the program) and start the program.
 */
#include <stdlib.h>
#include <string.h>

#include "dashwright/dw_plugin.h"

typedef struct hello_plugin {
  const dw_plugin_host *host;
  int enabled;
} hello_plugin;

static void hello_destroy(void *self) { free(self); }

static int hello_enabled(void *self, int flag) {
  ((hello_plugin *)self)->enabled = flag;
  return 0;
}

static int hello_initialize(void *self, const char *path) {
  (void)self;
  (void)path; /* where it would keep files of its own */
  return 0;
}

static int hello_properties(void *self, dw_text *key, dw_text *answer) {
  hello_plugin *p = self;
  if (strcmp(key->value, "version") == 0) p->host->set_text(answer, "1.0");
  else if (strcmp(key->value, "description") == 0) p->host->set_text(answer, "Says hello");
  else if (strcmp(key->value, "category") == 0) p->host->set_text(answer, "Example");
  else return 1; /* no answer */
  return 0;
}

static int hello_processcommand(void *self, dw_text *cmd, dw_screen_id *screen, int32_t *result) {
  hello_plugin *p = self;
  (void)screen;
  if (strcmp(cmd->value, "hello") != 0) return 0; /* *result stays 0: not ours */
  p->host->log(p->host, "hello: command taken");
  *result = 2; /* done: nobody else runs it */
  return 0;
}

static int hello_returnlabel(void *self, dw_text *code, dw_text *format, dw_text *answer) {
  hello_plugin *p = self;
  (void)format;
  if (strcmp(code->value, "hello") == 0) p->host->set_text(answer, "Hello from a plug-in");
  return 0; /* an answer left empty adds nothing to the label */
}

static int hello_returnslider(void *self, dw_text *code, int32_t *value) {
  (void)self;
  (void)code;
  *value = -1; /* no sliders of its own */
  return 0;
}

static int hello_returnindicator(void *self, dw_text *code, dw_text *answer) {
  hello_plugin *p = self;
  if (strcmp(code->value, "hello") == 0) p->host->set_text(answer, "True");
  return 0;
}

static const dw_plugin_table hello_table = {
    DW_PLUGIN_ABI,
    sizeof(dw_plugin_table),
    hello_destroy,
    hello_enabled,
    hello_initialize,
    hello_properties,
    hello_processcommand,
    hello_returnlabel,
    hello_returnslider,
    hello_returnindicator,
    NULL, /* ReturnIndicatorEx: not needed */
    NULL, /* IndicatorClick */
    NULL, /* SetSlider */
};

static const char *const hello_classes[] = {"DWExtension", NULL};
static const dw_plugin_about hello_about = {DW_PLUGIN_ABI, "hello", hello_classes};

const dw_plugin_about *dw_plugin_info(void) { return &hello_about; }

int dw_plugin_create(const char *class_name, const dw_plugin_host *host, void **instance,
                     const dw_plugin_table **table) {
  hello_plugin *p;
  if (strcmp(class_name, "DWExtension") != 0) return 1;
  p = calloc(1, sizeof *p);
  if (!p) return 1;
  p->host = host;
  *instance = p;
  *table = &hello_table;
  return 0;
}
