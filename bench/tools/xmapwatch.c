/* Starts a program and reports, with CLOCK_MONOTONIC stamps, every X map of a window that
 * belongs to it (by _NET_WM_PID), then its memory a given time after start.
 *   xmapwatch HOLD_SECONDS -- PROGRAM [ARGS...]
 * Output lines (stdout, unbuffered):
 *   start NS PID            just before fork, so start-up includes exec and loading
 *   map NS WINDOW tray|top  "tray" when the window was mapped inside another window (trayer)
 *   mem RSS_KB PSS_KB       from /proc/PID/smaps_rollup, HOLD_SECONDS after start
 *   exit STATUS
 * Windows are watched through SubstructureNotify on the root and on every window below it,
 * including ones created later, so that a map inside trayer's windows is seen as an event. */
#define _GNU_SOURCE
#include <xcb/xcb.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static xcb_connection_t *c;
static xcb_window_t root;
static xcb_atom_t pid_atom;

static long long now_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

static void watch(xcb_window_t w) {
  uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
}

static void watch_tree(xcb_window_t w) {
  watch(w);
  xcb_query_tree_reply_t *r = xcb_query_tree_reply(c, xcb_query_tree(c, w), NULL);
  if (!r) return;
  xcb_window_t *kids = xcb_query_tree_children(r);
  for (int i = 0; i < xcb_query_tree_children_length(r); i++) watch_tree(kids[i]);
  free(r);
}

static long window_pid(xcb_window_t w) {
  xcb_get_property_reply_t *r = xcb_get_property_reply(
      c, xcb_get_property(c, 0, w, pid_atom, XCB_ATOM_CARDINAL, 0, 1), NULL);
  long pid = -1;
  if (r && xcb_get_property_value_length(r) == 4) pid = *(uint32_t *)xcb_get_property_value(r);
  free(r);
  return pid;
}

static int viewable(xcb_window_t w) {
  xcb_get_window_attributes_reply_t *r =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), NULL);
  int v = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
  free(r);
  return v;
}

static pid_t child;

/* The first viewable window of the child's at or below w. */
static xcb_window_t find_pid_window(xcb_window_t w) {
  if (window_pid(w) == child) return viewable(w) ? w : XCB_NONE;
  xcb_query_tree_reply_t *r = xcb_query_tree_reply(c, xcb_query_tree(c, w), NULL);
  if (!r) return XCB_NONE;
  xcb_window_t found = XCB_NONE, *kids = xcb_query_tree_children(r);
  for (int i = 0; i < xcb_query_tree_children_length(r) && found == XCB_NONE; i++)
    found = find_pid_window(kids[i]);
  free(r);
  return found;
}

static void print_mem(pid_t pid) {
  char path[64], line[256];
  long rss = -1, pss = -1;
  snprintf(path, sizeof path, "/proc/%d/smaps_rollup", pid);
  FILE *f = fopen(path, "r");
  if (f) {
    while (fgets(line, sizeof line, f)) {
      if (!strncmp(line, "Rss:", 4)) rss = atol(line + 4);
      else if (!strncmp(line, "Pss:", 4)) pss = atol(line + 4);
    }
    fclose(f);
  }
  printf("mem %ld %ld\n", rss, pss);
}

int main(int argc, char **argv) {
  if (argc < 4 || strcmp(argv[2], "--")) {
    fprintf(stderr, "usage: xmapwatch HOLD_SECONDS -- PROGRAM [ARGS...]\n");
    return 2;
  }
  setvbuf(stdout, NULL, _IONBF, 0);
  double hold = atof(argv[1]);
  c = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(c)) { fprintf(stderr, "xmapwatch: no X display\n"); return 2; }
  root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_intern_atom_reply_t *a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 11, "_NET_WM_PID"), NULL);
  pid_atom = a->atom;
  free(a);
  watch_tree(root);
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL)); /* selections in effect */

  long long t0 = now_ns();
  pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  child = pid;
  printf("start %lld %d\n", t0, pid);
  long long hold_at = t0 + (long long)(hold * 1e9);
  int mem_done = hold <= 0;
  struct pollfd pfd = {xcb_get_file_descriptor(c), POLLIN, 0};
  for (;;) {
    xcb_generic_event_t *e;
    while ((e = xcb_poll_for_event(c))) {
      long long t = now_ns();
      switch (e->response_type & 0x7f) {
      case XCB_CREATE_NOTIFY: watch(((xcb_create_notify_event_t *)e)->window); break;
      case XCB_REPARENT_NOTIFY: watch(((xcb_reparent_notify_event_t *)e)->window); break;
      case XCB_MAP_NOTIFY: {
        xcb_map_notify_event_t *m = (xcb_map_notify_event_t *)e;
        /* Each map is reported once per watched ancestor; keep the parent's copy. */
        xcb_query_tree_reply_t *q = xcb_query_tree_reply(c, xcb_query_tree(c, m->window), NULL);
        xcb_window_t parent = q ? q->parent : XCB_NONE;
        free(q);
        if (parent != m->event) break;
        /* trayer may wrap the icon in a window made and filled before we could watch it, so
           the map that shows the icon can be its wrapper's. */
        xcb_window_t w = find_pid_window(m->window);
        if (w != XCB_NONE)
          printf("map %lld 0x%x %s\n", t, w, parent == root && w == m->window ? "top" : "tray");
        break;
      }
      }
      free(e);
    }
    if (xcb_connection_has_error(c)) break;
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) { printf("exit %d\n", status); return 0; }
    long long t = now_ns();
    if (!mem_done && t >= hold_at) { print_mem(pid); mem_done = 1; }
    int wait_ms = mem_done ? 50 : (int)((hold_at - t) / 1000000 + 1);
    if (wait_ms > 50) wait_ms = 50;
    poll(&pfd, 1, wait_ms);
  }
  kill(pid, SIGTERM);
  waitpid(pid, NULL, 0);
  return 1;
}
