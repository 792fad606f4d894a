"""Reads what a Windows program file carries, without Windows: its resources (manifest,
version information, icons, bitmaps) and whether it still holds a symbol table.

    pe = PeFile(open("larkspin.exe", "rb").read())
    pe.resources[(24, 1)]          # bytes of resource type 24, id 1 (first language)
    pe.version()                   # fixed file version and the string table
    pe.group_icon(1)               # [(size, bits, icon id), ...]
    pe.stripped()
    pe.subsystem                   # 2: a program with windows, 3: a console program
"""
import struct

RT_BITMAP, RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 2, 3, 14, 16, 24


class PeError(Exception):
    pass


class PeFile:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise PeError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise PeError("no PE signature")
        coff = pe + 4
        (self.machine, sections, _, self.symbol_table, self.symbol_count, optional_size,
         _) = struct.unpack_from("<HHIIIHH", data, coff)
        optional = coff + 20
        magic = struct.unpack_from("<H", data, optional)[0]
        # At the same place in the 32- and the 64-bit optional header.
        self.subsystem = struct.unpack_from("<H", data, optional + 68)[0]
        if magic == 0x20B:
            directories = optional + 112
        elif magic == 0x10B:
            directories = optional + 96
        else:
            raise PeError("unknown optional header %#x" % magic)
        self.resource_rva, self.resource_size = struct.unpack_from("<II", data, directories + 2 * 8)
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            name, vsize, vaddr, rawsize, rawptr = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((name.rstrip(b"\0").decode("latin-1"), vaddr, max(vsize, rawsize), rawptr))
        self.resources = {}
        self.languages = {}
        if self.resource_rva:
            self._read_resources()

    def offset(self, rva):
        for _, vaddr, size, rawptr in self.sections:
            if vaddr <= rva < vaddr + size:
                return rawptr + rva - vaddr
        raise PeError("address %#x lies in no section" % rva)

    def _entries(self, base, at):
        named, ids = struct.unpack_from("<HH", self.data, base + at + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", self.data, base + at + 16 + 8 * i)
            if name & 0x80000000:
                pos = base + (name & 0x7FFFFFFF)
                length = struct.unpack_from("<H", self.data, pos)[0]
                name = self.data[pos + 2:pos + 2 + 2 * length].decode("utf-16-le")
            yield name, bool(target & 0x80000000), target & 0x7FFFFFFF

    def _read_resources(self):
        base = self.offset(self.resource_rva)
        for rtype, sub, at in self._entries(base, 0):
            if not sub:
                continue
            for rname, sub2, at2 in self._entries(base, at):
                if not sub2:
                    continue
                for lang, _, at3 in self._entries(base, at2):
                    rva, size = struct.unpack_from("<II", self.data, base + at3)
                    start = self.offset(rva)
                    key = (rtype, rname)
                    self.resources.setdefault(key, self.data[start:start + size])
                    self.languages.setdefault(key, []).append(lang)

    def stripped(self):
        """No COFF symbol table and no debugging sections."""
        return self.symbol_table == 0 and self.symbol_count == 0 and not any(
            name.startswith(".debug") or name.startswith("/") for name, _, _, _ in self.sections)

    def group_icon(self, ident):
        """(size, bits per pixel, icon id) of each image of an icon group; size 256 for 0."""
        data = self.resources[(RT_GROUP_ICON, ident)]
        _, kind, count = struct.unpack_from("<HHH", data, 0)
        if kind != 1:
            raise PeError("not an icon group")
        images = []
        for i in range(count):
            w, h, _, _, _, bits, _, icon_id = struct.unpack_from("<BBBBHHIH", data, 6 + 14 * i)
            images.append((w or 256, bits, icon_id))
        return images

    def version(self):
        """(file version, product version, {string name: value}) of the version resource."""
        data = self.resources[(RT_VERSION, 1)]
        root = _version_node(data, 0)
        if root["key"] != "VS_VERSION_INFO":
            raise PeError("no VS_VERSION_INFO")
        fixed = root["value"]
        signature, _, fms, fls, pms, pls = struct.unpack_from("<IIIIII", fixed, 0)
        if signature != 0xFEEF04BD:
            raise PeError("bad fixed file information")

        def quad(ms, ls):
            return (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)

        strings = {}
        for child in root["children"]:
            if child["key"] == "StringFileInfo":
                for table in child["children"]:
                    for entry in table["children"]:
                        strings[entry["key"]] = entry["value"].decode("utf-16-le").rstrip("\0")
        return quad(fms, fls), quad(pms, pls), strings


def _align(n):
    return (n + 3) & ~3


def _version_node(data, at):
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    end = at + length
    pos = at + 6
    key_end = pos
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[pos:key_end].decode("utf-16-le")
    pos = _align(key_end + 2)
    value_bytes = value_length * 2 if kind == 1 else value_length
    value = data[pos:pos + value_bytes]
    pos = _align(pos + value_bytes)
    children = []
    while pos < end:
        child = _version_node(data, pos)
        children.append(child)
        pos = _align(pos + child["length"])
    return {"key": key, "value": value, "children": children, "length": length}
