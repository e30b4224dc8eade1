"""What the benchmarks measure with, one role a module:

  builds        the builds measured, their tick interval, a program's DLLs
  processes     a desktop's processes by role (the program, wineserver, the
                X server, the desktop, the harness, Wine's own) and their
                processor time per thread, from /proc
  phases        a measured stretch of seconds, with actions at set moments;
                an idle or steady rate taken out
  scenes        the windows on the desktop and the programs measured on it
  report        the figures of the rounds, their ratios and the tables
  server_trace  reading wineserver's request trace

frugality.py and server_requests.py run them on a nuppel_e2e Desktop.
"""
