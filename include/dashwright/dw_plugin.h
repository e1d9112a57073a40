/*
 * Dashwright plug-in interface, version 1.
 *
 * A plug-in is a shared library in the plug-ins folder (the setting
 * "pluginspath"). It exports two functions:
 *
 *   const dw_plugin_about *dw_plugin_info(void);
 *       Its interface version, its library name (the plug-in's name: 1 to 64
 *       letters, digits, "_", "-" or ".") and the classes it can create. A
 *       plug-in class is named exactly "DWExtension".
 *
 *   int dw_plugin_create(const char *class_name, const dw_plugin_host *host,
 *                        void **instance, const dw_plugin_table **table);
 *       Creates one object of the class; 0 on success. The host table stays
 *       valid for the object's life.
 *
 * Every member of the table takes the object first. A member left NULL is a
 * member the plug-in does not have: the program treats it as a call that
 * gave no answer. A member returns 0 when it worked; any other number is a
 * failed call, which is likewise no answer.
 *
 * Texts are UTF-8. A text passed "by reference" (dw_text) is the program's own
 * variable: read it through ->value, replace it with host->set_text(). The
 * program goes on with what the plug-in left there (the command it runs, the
 * code it resolves). Answers are given the same way: set the answer text.
 * Numbers and flags passed by reference are pointers the plug-in may write.
 * A text the plug-in sets is cut at 64 KiB and made valid UTF-8.
 *
 * Every call comes from the program's one user-interface thread and the
 * screen waits for it: answer quickly, and answer "" (labels, indicators) or
 * -1 (sliders) for codes that are not your own.
 */
#ifndef DASHWRIGHT_DW_PLUGIN_H
#define DASHWRIGHT_DW_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define DW_PLUGIN_ABI 1
/* The longest text the program takes from a plug-in, in bytes. */
#define DW_PLUGIN_TEXT_MAX (64 * 1024)

/* A text passed by reference. value is never NULL and stays valid until the
 * call returns or the text is set again. */
typedef struct dw_text {
  const char *value;
  void *host_slot; /* the program's own; do not touch */
} dw_text;

/* A screen, by the program's id for it. A plug-in may put another screen's
 * id in its place; an id the program does not know is ignored. */
typedef uint64_t dw_screen_id;

typedef struct dw_plugin_host {
  uint32_t abi;  /* DW_PLUGIN_ABI */
  uint32_t size; /* sizeof(dw_plugin_host) as the program knows it */
  /* Replaces the text of t with value (NULL gives ""). */
  void (*set_text)(dw_text *t, const char *value);
  /* Writes a line to the program's debug log (while the log is on). */
  void (*log)(const struct dw_plugin_host *host, const char *message);
  /* Runs a command as a button would. Without wait it joins the command
   * queue; with wait it runs before the call returns, except while the
   * program is itself running a command (inside processcommand, for one):
   * then it is queued and runs after that command. 0, or the program's error
   * number (9: no screen is shown). */
  int (*execute)(const struct dw_plugin_host *host, const char *command, int wait);
  /* What a label of that code and format would show, written to buffer as
   * snprintf does (at most size - 1 bytes and a NUL, never half a
   * character). Answers the whole text's length in bytes, or -1. */
  long (*get_info)(const struct dw_plugin_host *host, const char *code, const char *format, char *buffer,
                   unsigned long size);
  void *context; /* the program's own */
} dw_plugin_host;

typedef struct dw_plugin_table {
  uint32_t abi;  /* DW_PLUGIN_ABI */
  uint32_t size; /* sizeof(dw_plugin_table) as the plug-in was built */
  /* Frees the object; called once when the program lets it go. */
  void (*destroy)(void *self);
  /* Switched on (flag 1) at load and by "pluginmgr;enable|name", off (0) by
   * "pluginmgr;disable|name". A disabled plug-in is simply not asked. */
  int (*Enabled)(void *self, int flag);
  /* Once at load: the plug-in's own data folder (it may not exist yet). */
  int (*Initialize)(void *self, const char *path);
  /* "version", "description", "supporturl" or "category". */
  int (*Properties)(void *self, dw_text *key, dw_text *answer);
  /* Every event and command the program runs. *result: 1 takes the exit
   * path, 2 ends the command, 3 runs cmd (as left) again from the start,
   * anything else lets the next plug-in and then the program have it. */
  int (*processcommand)(void *self, dw_text *cmd, dw_screen_id *screen, int32_t *result);
  /* The text for a label code part; appended to the label. */
  int (*returnlabel)(void *self, dw_text *code, dw_text *format, dw_text *answer);
  /* A slider's value on the scale 0 to 65536; below 0 declines. */
  int (*ReturnSlider)(void *self, dw_text *code, int32_t *value);
  /* "true" turns the indicator on. */
  int (*ReturnIndicator)(void *self, dw_text *code, dw_text *answer);
  /* Asked after every ReturnIndicator: a non-blank answer becomes the state
   * ("true", "false", or a picture's name). */
  int (*ReturnIndicatorEx)(void *self, dw_text *code, dw_text *answer);
  /* An indicator was touched (its code in lower case, ":b" cut off). */
  int (*IndicatorClick)(void *self, dw_text *code);
  /* A slider was set from the pointer: value 0 to 65536, beyond when the
   * pointer is past an end; *flag 1 when it lies on the knob's low side. */
  int (*SetSlider)(void *self, dw_text *code, int32_t *value, int *flag);
} dw_plugin_table;

typedef struct dw_plugin_about {
  uint32_t abi;                   /* DW_PLUGIN_ABI the library was built for */
  const char *library;            /* the plug-in's name */
  const char *const *class_names; /* NULL-terminated */
} dw_plugin_about;

typedef const dw_plugin_about *(*dw_plugin_info_fn)(void);
typedef int (*dw_plugin_create_fn)(const char *class_name, const dw_plugin_host *host, void **instance,
                                   const dw_plugin_table **table);

#ifdef __cplusplus
}
#endif

#endif /* DASHWRIGHT_DW_PLUGIN_H */
