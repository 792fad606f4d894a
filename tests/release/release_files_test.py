"""The built programs and the release ZIP, read as files: each program carries its
manifest (type 24, id 1), its version information and its icon in every size; the ZIP
holds exactly the stripped programs, the stripped console tool lkname, the sample list,
an empty sflinks folder and the texts. Prints the sizes before and after stripping and
the ZIP's size.

    release_files_test.py VERSION BUILD_DIR
"""
import os
import sys
import xml.etree.ElementTree as ET
import zipfile

from peinfo import RT_BITMAP, RT_ICON, RT_MANIFEST, PeFile
from winebed import check, run_checks

SIZES = {16, 20, 24, 32, 48, 256}
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # Windows 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # Windows 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # Windows 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # Windows 10 and 11
}
LIST_KEYS = {"type", "parameter", "filename", "iconfile", "iconindex", "hint"}


def local(tag):
    return tag.rsplit("}", 1)[-1]


def check_manifest(label, pe, version):
    data = pe.resources.get((RT_MANIFEST, 1))
    check(label + ": manifest is resource type 24, id 1", data is not None, sorted(pe.resources))
    if data is None:
        return
    root = ET.fromstring(data.decode("utf-8-sig"))
    by_tag = {}
    for element in root.iter():
        by_tag.setdefault(local(element.tag), []).append(element)
    identity = [e for e in by_tag.get("assemblyIdentity", []) if e.get("name", "").startswith("larkspin-nimbeck.")]
    check(label + ": own assembly identity with the project version",
          len(identity) == 1 and identity[0].get("version") == version + ".0", [e.attrib for e in identity])
    levels = [e.get("level") for e in by_tag.get("requestedExecutionLevel", [])]
    check(label + ": runs as invoker", levels == ["asInvoker"], levels)
    oses = {e.get("Id") for e in by_tag.get("supportedOS", [])}
    check(label + ": supported systems Windows 7 to 11", oses == SUPPORTED_OS, oses)
    controls = [e.attrib for e in by_tag.get("assemblyIdentity", [])
                if e.get("name") == "Microsoft.Windows.Common-Controls"]
    check(label + ": common controls 6", len(controls) == 1 and controls[0].get("version") == "6.0.0.0" and
          controls[0].get("publicKeyToken") == "6595b64144ccf1df", controls)
    aware = [e.text for e in by_tag.get("dpiAware", [])]
    awareness = [e.text for e in by_tag.get("dpiAwareness", [])]
    check(label + ": per-monitor DPI aware with fallbacks",
          aware == ["true/pm"] and awareness == ["PerMonitorV2, PerMonitor"], (aware, awareness))


def check_version(label, pe, program, version):
    try:
        file_version, product_version, strings = pe.version()
    except KeyError:
        check(label + ": version information", False, "missing")
        return
    want = tuple(int(p) for p in version.split(".")) + (0,)
    check(label + ": fixed file and product version", file_version == want and product_version == want,
          (file_version, product_version))
    check(label + ": version texts",
          strings.get("ProductName") == "larkspin and nimbeck" and strings.get("FileVersion") == version and
          strings.get("ProductVersion") == version and strings.get("OriginalFilename") == program + ".exe" and
          strings.get("InternalName") == program and strings.get("FileDescription", "").startswith(program + " "),
          strings)
    copyright_line = strings.get("LegalCopyright", "")
    check(label + ": copyright line", "2026" in copyright_line and "contributors" in copyright_line, copyright_line)


def check_icon(label, pe):
    try:
        images = pe.group_icon(1)
    except KeyError:
        check(label + ": program icon 1", False, "missing")
        return
    check(label + ": icon sizes 16, 20, 24, 32, 48 and 256, 32 bits each",
          {s for s, _, _ in images} == SIZES and len(images) == len(SIZES) and all(b == 32 for _, b, _ in images),
          images)
    for size, _, ident in images:
        data = pe.resources.get((RT_ICON, ident), b"")
        if size == 256:
            good = data[:8] == b"\x89PNG\r\n\x1a\n" and int.from_bytes(data[16:20], "big") == 256
        else:
            good = (int.from_bytes(data[0:4], "little") == 40 and int.from_bytes(data[4:8], "little") == size and
                    int.from_bytes(data[8:12], "little") == 2 * size)
        check("%s: icon image %d" % (label, size), good, data[:24])


def check_program(label, data, program, version):
    pe = PeFile(data)
    check_manifest(label, pe, version)
    check_version(label, pe, program, version)
    check_icon(label, pe)
    if program == "larkspin":
        check(label + ": built-in banner picture", (RT_BITMAP, "LKBITMAP") in pe.resources, sorted(pe.resources))
    return pe


def profile_sections(text):
    """Section names and their keys, as the profile functions read a list file."""
    sections = []
    for line in text.splitlines():
        line = line.strip()
        if not line or line.startswith(";"):
            continue
        if line.startswith("[") and line.endswith("]"):
            sections.append((line[1:-1], {}))
        elif "=" in line and sections:
            key, value = line.split("=", 1)
            sections[-1][1][key.strip().lower()] = value.strip()
    return sections


def check_files(version, build):
    programs = {"larkspin": os.path.join(build, "menu", "larkspin.exe"),
                "nimbeck": os.path.join(build, "tray", "nimbeck.exe")}
    built = {}
    for program, path in programs.items():
        with open(path, "rb") as f:
            built[program] = f.read()
        check_program(program + ".exe (build)", built[program], program, version)

    name = "larkspin-nimbeck-%s-win64" % version
    zip_path = os.path.join(build, name + ".zip")
    if not os.path.exists(zip_path):
        check("the release ZIP exists (cmake --build --preset mingw --target package)", False, zip_path)
        return
    with zipfile.ZipFile(zip_path) as z:
        names = sorted(z.namelist())
        want = sorted(name + "/" + n for n in ("larkspin.exe", "nimbeck.exe", "lkname.exe", "nimbeck.lst",
                                               "README.txt", "LICENSE.txt", "CHANGELOG.txt", "sflinks/"))
        check("ZIP holds exactly the programs, lkname, the list, the texts and sflinks", names == want, names)
        check("sflinks is an empty folder", z.getinfo(name + "/sflinks/").is_dir() and
              not [n for n in names if n.startswith(name + "/sflinks/") and n != name + "/sflinks/"])
        files = {n[len(name) + 1:]: z.read(n) for n in names if not n.endswith("/")}
        check("ZIP passes its own integrity check", z.testzip() is None)

    print("     figures (bytes):")
    for program in programs:
        data = files.get(program + ".exe", b"")
        pe = check_program(program + ".exe (ZIP)", data, program, version)
        check(program + ".exe in the ZIP is stripped", pe.stripped())
        check(program + ".exe of the build still has its symbols", not PeFile(built[program]).stripped())
        same = PeFile(built[program]).resources == pe.resources
        check(program + ".exe in the ZIP keeps every resource of the build", same)
        print("     %-13s %9d built, %9d stripped" % (program + ".exe", len(built[program]), len(data)))
    tool = files.get("lkname.exe", b"")
    try:
        tool_pe = PeFile(tool)
        check("lkname.exe in the ZIP is a stripped console program", tool_pe.stripped() and tool_pe.subsystem == 3,
              (tool_pe.stripped(), tool_pe.subsystem))
    except Exception as error:  # missing or no program file
        check("lkname.exe in the ZIP is a stripped console program", False, repr(error))
    print("     %-13s %9d stripped" % ("lkname.exe", len(tool)))
    print("     %-13s %9d" % (name + ".zip", os.path.getsize(zip_path)))

    listing = files.get("nimbeck.lst", b"")
    text = listing.decode("ascii", errors="replace")
    check("nimbeck.lst has Windows line ends", b"\r\n" in listing and b"\n" not in listing.replace(b"\r\n", b""))
    sections = profile_sections(text)
    check("nimbeck.lst: the sample sections",
          [s for s, _ in sections] == ["Computer", "Documents", "Windows", "Notepad"], sections)
    check("nimbeck.lst: only the list's own keys", all(set(keys) <= LIST_KEYS for _, keys in sections), sections)
    comments = [line for line in text.splitlines() if line.startswith(";")]
    check("nimbeck.lst is commented, every key explained",
          all(any(key in line.lower() for line in comments) for key in LIST_KEYS), len(comments))

    readme = files.get("README.txt", b"")
    check("README.txt: UTF-8 with byte order mark and Windows line ends",
          readme.startswith(b"\xef\xbb\xbf") and b"\n" not in readme.replace(b"\r\n", b""))
    guide = readme.decode("utf-8-sig", errors="replace")
    for needle in ("larkspin and nimbeck " + version, "shell:startup", "Ausführen", "Schließen", "pidl:",
                   "sf:", "sflinks", "shell:Personal", "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}",
                   "%USERPROFILE%", "lkname", "Type", "Parameter", "Filename", "IconFile", "IconIndex", "Hint",
                   r"HKEY_CURRENT_USER\Software\Orrinwick Software\Larkspin", "Bitmap", "Color", "ShowBorder"):
        check("README.txt mentions " + needle, needle in guide)
    check("README.txt: lkname instead of watching command lines", "Get-WmiObject" not in guide)
    check("LICENSE.txt is the MIT licence of the contributors",
          files.get("LICENSE.txt", b"").startswith(b"MIT License") and b"2026 the larkspin and nimbeck contributors"
          in files.get("LICENSE.txt", b""))
    check("CHANGELOG.txt starts with this version", ("## " + version).encode() in files.get("CHANGELOG.txt", b""))


def main():
    version, build = sys.argv[1], sys.argv[2]
    return run_checks([("files", lambda: check_files(version, build))])


if __name__ == "__main__":
    sys.exit(main())
