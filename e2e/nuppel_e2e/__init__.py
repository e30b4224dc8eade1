"""The end-to-end stage: the real nuppel.exe under Wine, on a desktop of its own.

The modules, one role each:

  locations  where the build, the assets and the artifacts are
  wine       the Wine environment, the cached template prefix and the
             Japanese locale, a prefix copy of a run's own
  desktop    Desktop: an Xvfb display, a prefix copy, Wine's virtual desktop
             and the serving harness, all torn down by close()
  two_monitors  TwoMonitorDesktop: the same on two monitors side by side
             (Xorg with the dummy driver, no virtual desktop)
  harness    Harness: the client of nuppel_harness.exe's line protocol;
             Record: one line of its window descriptions; rect_arg
  polling    wait_for and holds_for, with deadlines; Miss, a falsy answer
             that says why
  screen     screenshots of the X display
  images     the picture checks on screenshots, plain functions (PIL)
  sprites    the sprite sheets and the poses' geometry, one table
  nuppel     starting, finding, ending nuppel.exe; closing its windows; its
             settings, tray menu (picking an item) and perch; polling the
             screen for its sprite
  ticks      nuppel's ticks counted in its relay trace
  processes  a Wine process seen from Linux: its Unix pid, memory, and what
             nuppel_probe.exe says of it
  recording  the screen recorded while a scene plays, and the GIF of it
  logs       the log of a run, timed to the millisecond

The stage's own checks, without Wine, are in e2e/selftest. A case, a
benchmark or a demo opens a Desktop, talks to the harness through
desktop.h, starts programs with desktop.wine(), and looks at the screen with
desktop.screenshot() and the functions of images and nuppel:

    with Desktop("soak", artifacts) as d:
        d.h("open", title="メモ帳", rect="200,300,600,600")
        bg = d.screenshot("background")
        nuppel.start(d)
        seen, shot = nuppel.wait_pose(d, 6, sprites.SEATED, bg.image, (200, 300, 600, 600))
"""
