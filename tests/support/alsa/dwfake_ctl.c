/* A test ALSA control device that keeps its mixer controls in a text file
 * instead of a sound card, so the real mixer back end can be tested on any
 * machine without touching its sound hardware.
 *
 * Configuration:
 *   ctl_type.dwfake { lib "<path of this module>" }
 *   ctl.NAME { type dwfake state "<state file>" }
 *
 * The state file holds one control a line, fields separated by tabs:
 *   <control name> <"int" or "bool"> <min> <max> <value per channel ...>
 * e.g. "Master Playback Volume\tint\t0\t31\t20\t20". It is read afresh each
 * time the controls are listed, so a test can change it between two loads,
 * and written back at every write. A missing file makes the open fail. */
#include <alsa/asoundlib.h>
#include <alsa/control_external.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/eventfd.h>
#include <unistd.h>

/* Serves ALSA control calls from an in-memory table that is filled from a state file. Opening
   parses the file, allocates one fake_ctl and hands ALSA the callbacks, which get back to that
   table through private_data. Listing starts with a count, which reloads the file; the later calls
   work on the table by index, called a key here. A write that changes something updates the table
   first and then rewrites the whole file. Closing releases what opening allocated. */
#define MAX_CONTROLS 64
#define MAX_CHANNELS 8

/* One line of the state file, parsed. Only the first count entries of values are meaningful, and a
   control kept in the table has at least one. */
typedef struct {
  char name[44];
  int boolean;
  long min, max;
  unsigned int count;
  long values[MAX_CHANNELS];
} fake_control;

/* The state of one open device. ALSA holds a pointer to the embedded ext, so this block must stay
   at its address until fake_close. */
typedef struct {
  snd_ctl_ext_t ext;
  char *state;
  int efd;
  int n;
  fake_control controls[MAX_CONTROLS];
} fake_ctl;

/* Replaces the table with the file's lines. If the file cannot be opened it returns before
   touching anything, so the former controls and n stay. */
static int load_state(fake_ctl *c) {
  FILE *f = fopen(c->state, "r");
  if (!f) return -ENOENT;
  char line[512];
  int n = 0;
  while (n < MAX_CONTROLS && fgets(line, sizeof line, f)) {
    line[strcspn(line, "\r\n")] = 0;
    char *save = NULL;
    char *name = strtok_r(line, "\t", &save);
    char *kind = strtok_r(NULL, "\t", &save);
    char *min = strtok_r(NULL, "\t", &save);
    char *max = strtok_r(NULL, "\t", &save);
    /* A line with fewer than four fields is skipped, and the next one takes its slot. */
    if (!name || !kind || !min || !max) continue;
    fake_control *fc = &c->controls[n];
    /* The slot may hold an earlier load's control or a rejected line. Count has to start at 0
       because the value loop appends at it. */
    memset(fc, 0, sizeof *fc);
    snprintf(fc->name, sizeof fc->name, "%s", name);
    fc->boolean = strcmp(kind, "bool") == 0;
    fc->min = strtol(min, NULL, 10);
    fc->max = strtol(max, NULL, 10);
    /* Takes the remaining fields as channel values: a line ending in 20 and 20 gives count 2. A
       ninth value is ignored, which keeps the writes inside the array. */
    for (char *v; fc->count < MAX_CHANNELS && (v = strtok_r(NULL, "\t", &save));) fc->values[fc->count++] = strtol(v, NULL, 10);
    /* Without a value there is no channel; n stays put, so the next line overwrites this slot. */
    if (fc->count == 0) continue;
    ++n;
  }
  fclose(f);
  c->n = n;
  return 0;
}

/* Writes a sibling file and renames it over the state file, so a test reading at that moment sees
   the old content or the new, not a half-written mixture. */
static int save_state(fake_ctl *c) {
  size_t len = strlen(c->state);
  /* Five extra bytes: four for ".new" and one for its terminating zero. */
  char *tmp = malloc(len + 5);
  if (!tmp) return -ENOMEM;
  memcpy(tmp, c->state, len);
  memcpy(tmp + len, ".new", 5);
  FILE *f = fopen(tmp, "w");
  if (!f) {
    free(tmp);
    return -EIO;
  }
  for (int i = 0; i < c->n; ++i) {
    fake_control *fc = &c->controls[i];
    fprintf(f, "%s\t%s\t%ld\t%ld", fc->name, fc->boolean ? "bool" : "int", fc->min, fc->max);
    for (unsigned int v = 0; v < fc->count; ++v) fprintf(f, "\t%ld", fc->values[v]);
    fputc('\n', f);
  }
  /* Buffered output may fail only at fclose, so its result is checked before the old file is
     replaced. */
  int err = fclose(f) == 0 && rename(tmp, c->state) == 0 ? 0 : -EIO;
  free(tmp);
  return err;
}

/* The ext argument lies inside c, so c is freed last and neither may be used afterwards. */
static void fake_close(snd_ctl_ext_t *ext) {
  fake_ctl *c = ext->private_data;
  close(c->efd);
  free(c->state);
  free(c);
}

static int fake_elem_count(snd_ctl_ext_t *ext) {
  fake_ctl *c = ext->private_data;
  load_state(c);
  return c->n;
}

static int fake_elem_list(snd_ctl_ext_t *ext, unsigned int offset, snd_ctl_elem_id_t *id) {
  fake_ctl *c = ext->private_data;
  if (offset >= (unsigned int)c->n) return -EINVAL;
  snd_ctl_elem_id_set_interface(id, SND_CTL_ELEM_IFACE_MIXER);
  snd_ctl_elem_id_set_name(id, c->controls[offset].name);
  return 0;
}

/* Turns an id into a table index. Numids count from 1, so numid 1 is key 0; with numid 0 or one
   beyond n, the name decides, and the first match wins. */
static snd_ctl_ext_key_t fake_find_elem(snd_ctl_ext_t *ext, const snd_ctl_elem_id_t *id) {
  fake_ctl *c = ext->private_data;
  unsigned int numid = snd_ctl_elem_id_get_numid(id);
  if (numid > 0 && numid <= (unsigned int)c->n) return numid - 1;
  const char *name = snd_ctl_elem_id_get_name(id);
  for (int i = 0; i < c->n; ++i)
    if (strcmp(name, c->controls[i].name) == 0) return (snd_ctl_ext_key_t)i;
  return SND_CTL_EXT_KEY_NOT_FOUND;
}

static int fake_get_attribute(snd_ctl_ext_t *ext, snd_ctl_ext_key_t key, int *type, unsigned int *acc,
                              unsigned int *count) {
  fake_ctl *c = ext->private_data;
  if (key >= (snd_ctl_ext_key_t)c->n) return -EINVAL;
  fake_control *fc = &c->controls[key];
  *type = fc->boolean ? SND_CTL_ELEM_TYPE_BOOLEAN : SND_CTL_ELEM_TYPE_INTEGER;
  *acc = SND_CTL_EXT_ACCESS_READWRITE;
  *count = fc->count;
  return 0;
}

static int fake_get_integer_info(snd_ctl_ext_t *ext, snd_ctl_ext_key_t key, long *imin, long *imax, long *istep) {
  fake_ctl *c = ext->private_data;
  if (key >= (snd_ctl_ext_key_t)c->n) return -EINVAL;
  *imin = c->controls[key].min;
  *imax = c->controls[key].max;
  *istep = 0;
  return 0;
}

static int fake_read_integer(snd_ctl_ext_t *ext, snd_ctl_ext_key_t key, long *value) {
  fake_ctl *c = ext->private_data;
  if (key >= (snd_ctl_ext_key_t)c->n) return -EINVAL;
  memcpy(value, c->controls[key].values, sizeof(long) * c->controls[key].count);
  return 0;
}

/* Returns 1 when a value differed and 0 when none did. The comparison must come before the copy,
   and an equal write leaves the file alone. */
static int fake_write_integer(snd_ctl_ext_t *ext, snd_ctl_ext_key_t key, long *value) {
  fake_ctl *c = ext->private_data;
  if (key >= (snd_ctl_ext_key_t)c->n) return -EINVAL;
  fake_control *fc = &c->controls[key];
  int changed = memcmp(fc->values, value, sizeof(long) * fc->count) != 0;
  memcpy(fc->values, value, sizeof(long) * fc->count);
  if (changed) save_state(c);
  return changed;
}

static void fake_subscribe_events(snd_ctl_ext_t *ext, int subscribe) {
  (void)ext;
  (void)subscribe;
}

/* Changes are noticed by reloading, never through events. */
static int fake_read_event(snd_ctl_ext_t *ext, snd_ctl_elem_id_t *id, unsigned int *event_mask) {
  (void)ext;
  (void)id;
  (void)event_mask;
  /* Tells ALSA that no event is waiting. */
  return -EAGAIN;
}

static const snd_ctl_ext_callback_t fake_callbacks = {
    .close = fake_close,
    .elem_count = fake_elem_count,
    .elem_list = fake_elem_list,
    .find_elem = fake_find_elem,
    .get_attribute = fake_get_attribute,
    .get_integer_info = fake_get_integer_info,
    .read_integer = fake_read_integer,
    .write_integer = fake_write_integer,
    .subscribe_events = fake_subscribe_events,
    .read_event = fake_read_event,
};

SND_CTL_PLUGIN_DEFINE_FUNC(dwfake) {
  (void)root;
  const char *state = NULL;
  snd_config_iterator_t i, next;
  snd_config_for_each(i, next, conf) {
    snd_config_t *node = snd_config_iterator_entry(i);
    const char *id;
    if (snd_config_get_id(node, &id) < 0) continue;
    /* These are general configuration keys that may stand in any such block, so they are passed
       over; other unknown keys fail the open. */
    if (strcmp(id, "comment") == 0 || strcmp(id, "type") == 0 || strcmp(id, "hint") == 0) continue;
    if (strcmp(id, "state") == 0 && snd_config_get_string(node, &state) >= 0) continue;
    SNDERR("Unknown field %s", id);
    return -EINVAL;
  }
  if (!state) {
    SNDERR("No state file");
    return -EINVAL;
  }
  fake_ctl *c = calloc(1, sizeof *c);
  if (!c) return -ENOMEM;
  /* The string belongs to the configuration tree, so the device keeps its own copy for later loads
     and saves. */
  c->state = strdup(state);
  /* ALSA needs a descriptor to poll. Nothing here writes to this one, so it does not become
     readable. */
  c->efd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  /* A missing state file passes on -ENOENT; a failed copy or eventfd gives -ENOMEM. */
  int err = c->state && c->efd >= 0 ? load_state(c) : -ENOMEM;
  if (err < 0) {
    if (c->efd >= 0) close(c->efd);
    free(c->state);
    free(c);
    return err;
  }
  c->ext.version = SND_CTL_EXT_VERSION;
  c->ext.card_idx = 0;
  snprintf(c->ext.id, sizeof c->ext.id, "dwfake");
  snprintf(c->ext.driver, sizeof c->ext.driver, "dwfake");
  snprintf(c->ext.name, sizeof c->ext.name, "Test mixer");
  snprintf(c->ext.longname, sizeof c->ext.longname, "Test mixer kept in a file");
  snprintf(c->ext.mixername, sizeof c->ext.mixername, "Test mixer");
  c->ext.poll_fd = c->efd;
  c->ext.callback = &fake_callbacks;
  c->ext.private_data = c;
  err = snd_ctl_ext_create(&c->ext, name, mode);
  /* No handle exists yet that could be closed, so the three resources are released by hand. */
  if (err < 0) {
    close(c->efd);
    free(c->state);
    free(c);
    return err;
  }
  *handlep = c->ext.handle;
  return 0;
}

/* Exports the version symbol that ALSA looks for beside the open function when it loads the
   module. */
SND_CTL_PLUGIN_SYMBOL(dwfake);
