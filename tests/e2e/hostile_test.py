"""larkspin.exe under Wine with designators that can't be resolved however long they are:
each ends in the one disabled item "(Leer)" at the pointer, and the program ends cleanly
when another program takes activation.

- "pidl:" lists of many items that the shell can't name: naming such a list as a whole
  took twice as long with each further item (18 items 42 s; 690 items never ended).
- Command lines at the system's limit of 32,766 characters: a path, a "pidl:" text and
  an "sf:" name that fill the command line to the last character. One character more
  and the system starts no program at all (a witness copied under larkspin's name
  records nothing), so there is nothing for larkspin to answer."""
import os
import random
import shutil
import sys

from winebed import keys, read_log, run_checks, start_larkspin, wait_no_window

# The longest command line the system takes, without its terminating zero.
COMMAND_LINE_LIMIT = 32766


def expect_empty_menu(s, exe, argument, at, what):
    """Starts exe with the one argument; the menu must hold only "(Leer)" (one row) at
    the pointer, and the program must end with 0 once another program takes activation."""
    # Generous: this waits for a hang to show, it measures nothing.
    p, menu = start_larkspin(s, [argument], at, exe=exe, what=what + ": the menu at the pointer")
    assert menu[6] < 40, "%s: one row only: %s" % (what, menu)
    keys("Escape")
    wait_no_window(what + ": the menu gone", class_contains="larkspin", on_screen=True)
    s.start(s.bin("tests/e2e/grabfocus.exe"))
    rc = p.wait(30)
    assert rc == 0, "%s: exit code %s" % (what, rc)


def unknown_items(count):
    """The text form of a list of count items whose data the shell does not know."""
    return "/".join(["0102"] * count)


def random_items(length, seed):
    """Items of random bytes, as a hostile list file or command line might hold, filling
    a text of exactly length characters."""
    rnd = random.Random(seed)
    parts, size = [], 0
    while True:
        part = "".join("%02X" % rnd.randrange(256) for _ in range(rnd.randrange(2, 9)))
        if size + len(part) + 1 > length:
            break
        parts.append(part)
        size += len(part) + 1
    text = "/".join(parts)
    return text + "0" * (length - len(text))


def check_many_unnamed_items(s):
    exe = s.bin("menu/larkspin.exe")
    expect_empty_menu(s, exe, "pidl:" + unknown_items(24), (200, 150), "24 unknown items")
    expect_empty_menu(s, exe, "pidl:" + random_items(774, 7), (220, 170), "774 characters of random items")
    # My Computer, then items it does not hold.
    expect_empty_menu(s, exe, "pidl:1F50E04FD020EA3A6910A2D808002B30309D/" + unknown_items(40), (240, 190),
                      "My Computer and 40 unknown items")
    expect_empty_menu(s, exe, "pidl:" + unknown_items(690), (260, 210), "690 unknown items")


def check_command_line_at_the_limit(s):
    # A witness and the program under the same name in folders of the same length, so
    # their command lines are alike but for the argument.
    witness = os.path.join(s.mkdir("wit"), "larkspin.exe")
    shutil.copy(s.bin("tests/e2e/recorder.exe"), witness)
    program = os.path.join(s.mkdir("lks"), "larkspin.exe")
    shutil.copy(s.bin("menu/larkspin.exe"), program)

    assert s.run(witness, ["x"]) == 0
    records = read_log(witness + ".log")
    assert len(records) == 1, records
    overhead = len(records[0]["cmdline"]) - 1
    room = COMMAND_LINE_LIMIT - overhead  # the longest argument the system takes

    # The limit: the witness gets the longest argument whole and starts no more with one
    # character more.
    assert s.run(witness, ["C:\\" + "a" * (room - 3)]) == 0
    records = read_log(witness + ".log")
    assert len(records) == 2 and len(records[1]["cmdline"]) == COMMAND_LINE_LIMIT, \
        [len(r["cmdline"]) for r in records]
    assert len(records[1]["args"]) == 1 and len(records[1]["args"][0]) == room
    assert s.run(witness, ["C:\\" + "a" * (room - 2)]) != 0
    assert len(read_log(witness + ".log")) == 2, "the system started a command line beyond its limit"

    cases = [
        ("a path", "C:\\" + "a" * (room - 3)),
        ("a deep path", ("C:\\" + "ab\\" * room)[:room]),
        ("a pidl: text of random items", "pidl:" + random_items(room - 5, 13)),
        ("a pidl: text of unknown items", "pidl:" + unknown_items((room - 5) // 5 + 2)[:room - 5]),
        ("an sf: name", "sf:" + "x" * (room - 3)),
    ]
    for i, (what, argument) in enumerate(cases):
        assert len(argument) == room, (what, len(argument), room)
        expect_empty_menu(s, program, argument, (300 + 20 * i, 250 + 20 * i), "the limit with " + what)


def main():
    checks = [check_many_unnamed_items, check_command_line_at_the_limit]
    return run_checks(checks, session="hostile_")


if __name__ == "__main__":
    sys.exit(main())
