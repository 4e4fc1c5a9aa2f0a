#!/usr/bin/python3
# The tags --fromfile carries, written into a source file and read back from
# a target with mutagen, never through TagLib.
#   full_tags.py write FILE   writes every carried field, two pictures, and
#                             gain, loudness and encoder fields
#   full_tags.py read FILE    prints the carried fields on one line, a line
#                             per picture (sorted), and a "leaked" line per gain,
#                             loudness or encoder value of the source found
import base64
import hashlib
import sys

import mutagen.apev2
import mutagen.flac
import mutagen.id3
import mutagen.mp4
import mutagen.oggopus
import mutagen.oggvorbis

FIELDS = {"artist": "Source Artist", "albumartist": "Various \u00c4rtists", "album": "Source Album",
          "title": "Source Title", "track": "3", "tracktotal": "12", "disc": "1", "disctotal": "2",
          "year": "2004", "genre": "Jazz", "comment": "Source comment \u00fc", "composer": "Source Composer"}
# Each holds a marker that no carried field holds.
MARKERS = ("7.77", "SourceEncoder", "-7770")
EXCLUDED = {"REPLAYGAIN_TRACK_GAIN": "-7.77 dB", "REPLAYGAIN_ALBUM_GAIN": "-7.77 dB",
            "R128_TRACK_GAIN": "-7770", "ENCODER": "SourceEncoder 1.0"}
PNG = b"\x89PNG\r\n\x1a\n" + bytes(range(256)) * 4
JPEG = b"\xff\xd8\xff\xe0" + bytes(range(255, -1, -1)) * 3 + b"\xff\xd9"
# type, description, MIME type, bytes
PICTURES = [(3, "Front \u00fc", "image/png", PNG), (4, "Back", "image/jpeg", JPEG)]

VORBIS = {"artist": "ARTIST", "albumartist": "ALBUMARTIST", "album": "ALBUM", "title": "TITLE",
          "track": "TRACKNUMBER", "tracktotal": "TRACKTOTAL", "disc": "DISCNUMBER", "disctotal": "DISCTOTAL",
          "year": "DATE", "genre": "GENRE", "comment": "COMMENT", "composer": "COMPOSER"}
APE = {"artist": "Artist", "albumartist": "Album Artist", "album": "Album", "title": "Title",
       "year": "Year", "genre": "Genre", "comment": "Comment", "composer": "Composer"}
ID3 = {"artist": "TPE1", "albumartist": "TPE2", "album": "TALB", "title": "TIT2", "year": "TDRC",
       "genre": "TCON", "composer": "TCOM"}
MP4 = {"artist": "\xa9ART", "albumartist": "aART", "album": "\xa9alb", "title": "\xa9nam", "year": "\xa9day",
       "genre": "\xa9gen", "comment": "\xa9cmt", "composer": "\xa9wrt"}
APE_COVERS = ["Cover Art (Other)", "Cover Art (Png Icon)", "Cover Art (Icon)", "Cover Art (Front)",
              "Cover Art (Back)"]


def kind(path):
    ext = path.rsplit(".", 1)[-1].lower()
    return {"flac": "flac", "ogg": "ogg", "opus": "opus", "mp3": "id3", "wv": "ape", "m4a": "mp4"}[ext]


def flac_picture(picture):
    block = mutagen.flac.Picture()
    block.type, block.desc, block.mime, block.data = picture
    return block


def pair(number, total):
    return "%s/%s" % (FIELDS[number], FIELDS[total])


def write(path):
    k = kind(path)
    if k in ("flac", "ogg", "opus"):
        f = {"flac": mutagen.flac.FLAC, "ogg": mutagen.oggvorbis.OggVorbis, "opus": mutagen.oggopus.OggOpus}[k](path)
        for name, key in VORBIS.items():
            f[key] = FIELDS[name]
        for key, value in EXCLUDED.items():
            f[key] = value
        for picture in PICTURES:
            if k == "flac":
                f.add_picture(flac_picture(picture))
        if k != "flac":
            f["METADATA_BLOCK_PICTURE"] = [base64.b64encode(flac_picture(p).write()).decode() for p in PICTURES]
        f.save()
    elif k == "id3":
        tags = mutagen.id3.ID3()
        for name, frame in ID3.items():
            tags.add(getattr(mutagen.id3, frame)(encoding=3, text=FIELDS[name]))
        tags.add(mutagen.id3.TRCK(encoding=3, text=pair("track", "tracktotal")))
        tags.add(mutagen.id3.TPOS(encoding=3, text=pair("disc", "disctotal")))
        tags.add(mutagen.id3.COMM(encoding=3, lang="eng", desc="", text=FIELDS["comment"]))
        for key, value in EXCLUDED.items():
            tags.add(mutagen.id3.TXXX(encoding=3, desc=key, text=value))
        tags.add(mutagen.id3.TSSE(encoding=3, text=EXCLUDED["ENCODER"]))
        tags.add(mutagen.id3.TENC(encoding=3, text=EXCLUDED["ENCODER"]))
        for type_, desc, mime, data in PICTURES:
            tags.add(mutagen.id3.APIC(encoding=3, mime=mime, type=type_, desc=desc, data=data))
        tags.save(path)
    elif k == "mp4":
        f = mutagen.mp4.MP4(path)
        for name, key in MP4.items():
            f[key] = FIELDS[name]
        f["trkn"] = [(int(FIELDS["track"]), int(FIELDS["tracktotal"]))]
        f["disk"] = [(int(FIELDS["disc"]), int(FIELDS["disctotal"]))]
        for key, value in EXCLUDED.items():
            f["----:com.apple.iTunes:" + key.lower()] = value.encode()
        f["\xa9too"] = EXCLUDED["ENCODER"]
        formats = {"image/png": mutagen.mp4.MP4Cover.FORMAT_PNG, "image/jpeg": mutagen.mp4.MP4Cover.FORMAT_JPEG}
        f["covr"] = [mutagen.mp4.MP4Cover(data, formats[mime]) for _, _, mime, data in PICTURES]
        f.save()
    else:
        f = mutagen.apev2.APEv2()
        for name, key in APE.items():
            f[key] = FIELDS[name]
        f["Track"] = pair("track", "tracktotal")
        f["Disc"] = pair("disc", "disctotal")
        for key, value in EXCLUDED.items():
            f[key] = value
        for type_, desc, _, data in PICTURES:
            f[APE_COVERS[type_]] = mutagen.apev2.APEValue(desc.encode() + b"\0" + data, mutagen.apev2.BINARY)
        f.save(path)


def split_pair(fields, number, total, text):
    first, _, second = str(text).partition("/")
    fields[number] = first
    if second:
        fields[total] = second


def mime_of(data):
    return "image/png" if data.startswith(b"\x89PNG") else "image/jpeg" if data.startswith(b"\xff\xd8") else "?"


def picture_line(data, mime, type_=None, desc=None):
    held = "" if type_ is None else "type=%d description=%s " % (type_, desc)
    return "picture %smime=%s bytes=%d:%s" % (held, mime, len(data), hashlib.sha1(data).hexdigest()[:12])


def read(path):
    k = kind(path)
    fields, pictures, values = {}, [], []
    if k in ("flac", "ogg", "opus"):
        f = {"flac": mutagen.flac.FLAC, "ogg": mutagen.oggvorbis.OggVorbis, "opus": mutagen.oggopus.OggOpus}[k](path)
        tags = f.tags or {}
        for name, key in VORBIS.items():
            if key in tags:
                fields[name] = tags[key][0]
        blocks = f.pictures if k == "flac" else [
            mutagen.flac.Picture(base64.b64decode(b)) for b in tags.get("METADATA_BLOCK_PICTURE", [])]
        pictures = [picture_line(p.data, p.mime, p.type, p.desc) for p in blocks]
        values = [(key, v) for key, v in tags.items()]
    elif k == "id3":
        tags = mutagen.id3.ID3(path)
        for name, frame in ID3.items():
            if frame in tags:
                fields[name] = str(tags[frame])
        if "TRCK" in tags:
            split_pair(fields, "track", "tracktotal", tags["TRCK"])
        if "TPOS" in tags:
            split_pair(fields, "disc", "disctotal", tags["TPOS"])
        comments = tags.getall("COMM")
        if comments:
            fields["comment"] = str(comments[0])
        pictures = [picture_line(p.data, p.mime, p.type, p.desc) for p in tags.getall("APIC")]
        values = [(key, str(frame)) for key, frame in tags.items()]
    elif k == "mp4":
        tags = mutagen.mp4.MP4(path).tags or {}
        for name, key in MP4.items():
            if key in tags:
                fields[name] = str(tags[key][0])
        for number, total, key in (("track", "tracktotal", "trkn"), ("disc", "disctotal", "disk")):
            if key in tags:
                fields[number] = str(tags[key][0][0])
                if tags[key][0][1]:
                    fields[total] = str(tags[key][0][1])
        names = {mutagen.mp4.MP4Cover.FORMAT_PNG: "image/png", mutagen.mp4.MP4Cover.FORMAT_JPEG: "image/jpeg"}
        pictures = [picture_line(bytes(c), names.get(c.imageformat, "?")) for c in tags.get("covr", [])]
        values = [(key, str(v)) for key, v in tags.items()]
    else:
        tags = mutagen.apev2.APEv2(path)
        lower = {key.lower(): value for key, value in tags.items()}
        for name, key in APE.items():
            if key.lower() in lower:
                fields[name] = str(lower[key.lower()])
        for number, total, key in (("track", "tracktotal", "track"), ("disc", "disctotal", "disc")):
            if key in lower:
                split_pair(fields, number, total, lower[key])
        for type_, name in enumerate(APE_COVERS):
            if name.lower() in lower:
                desc, _, data = lower[name.lower()].value.partition(b"\0")
                pictures.append(picture_line(data, mime_of(data), type_, desc.decode()))
        values = [(key, str(v)) for key, v in tags.items() if v.kind != mutagen.apev2.BINARY]
    print(" ".join("%s=%s" % item for item in sorted(fields.items())))
    for line in sorted(pictures):
        print(line)
    for key, value in values:
        if any(marker in str(value) for marker in MARKERS):
            print("leaked %s" % key)


{"write": write, "read": read}[sys.argv[1]](sys.argv[2])
