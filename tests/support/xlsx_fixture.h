/*
 * Builds small spreadsheet packages for tests and reads packages back part by part. Workbook
 * returns a two-sheet workbook as ordered name and content pairs, built with SheetXml and
 * SharedStrings. The *Shaped functions reorder and rewrite those pairs into other writers'
 * layouts. Write or Bytes turn the pairs into a zip with libzip, and Read, Part and HasPart take a
 * package apart again in stored order. The save helpers imitate another program replacing a
 * workbook on disk, either by truncating and rewriting it or by renaming a temporary file over it,
 * and TempFolder gives each test a directory that is removed when the object goes out of scope.
 */
#pragma once
// Small .xlsx packages written with libzip for the tests, and the parts of a package
// read back as stored.
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace xlsx_fixture {

using Parts = std::vector<std::pair<std::string, std::string>>;  // in package order

// Namespace URIs shared by the sheet, shared-strings, workbook and styles parts.
inline const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline const char* const kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// rows goes into sheetData verbatim, so the caller supplies complete row elements; dimension
// becomes the ref attribute and defaults to A1 whatever the rows hold.
inline std::string SheetXml(const std::string& rows, const std::string& dimension = "A1") {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<worksheet xmlns=\"") +
           kMain + "\" xmlns:r=\"" + kRel + "\"><dimension ref=\"" + dimension +
           "\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>"
           "<sheetData>" + rows + "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
           "header=\"0.3\" footer=\"0.3\"/></worksheet>";
}

// Each item is inserted verbatim between si tags, so the caller passes the inner markup such as a
// t element; count and uniqueCount are both the number of items, as if every string were distinct.
inline std::string SharedStrings(const std::vector<std::string>& items) {
    std::string xml = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<sst xmlns=\"") +
                      kMain + "\" count=\"" + std::to_string(items.size()) + "\" uniqueCount=\"" +
                      std::to_string(items.size()) + "\">";
    for (const std::string& item : items) xml += "<si>" + item + "</si>";
    return xml + "</sst>";
}

// A workbook as a spreadsheet application writes it: two worksheets ("Cases" first,
// then "Notes"), shared strings, styles, document properties and a custom part
// that nothing here knows.
inline Parts Workbook(const std::string& sheet1, const std::string& shared_strings,
                      const std::string& sheet2 = SheetXml("<row r=\"1\"><c r=\"A1\"><v>7</v></c></row>")) {
    // Every XML part built here starts with this declaration ending in CR LF; sheet1, sheet2 and
    // the shared strings are taken as the caller gives them.
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    // The order of this list is the package order Write stores. The workbook relationships target
    // sheet1 relative to xl/ but sheet2 by an absolute path, and the customXml part, which holds a
    // control byte, has no Override and no relationship.
    return {
        {"[Content_Types].xml",
         decl + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
                "spreadsheetml.sheet.main+xml\"/>"
                "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-"
                "officedocument.spreadsheetml.worksheet+xml\"/>"
                "<Override PartName=\"/xl/worksheets/sheet2.xml\" ContentType=\"application/vnd.openxmlformats-"
                "officedocument.spreadsheetml.worksheet+xml\"/>"
                "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
                "spreadsheetml.styles+xml\"/>"
                "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-"
                "officedocument.spreadsheetml.sharedStrings+xml\"/>"
                "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package."
                "core-properties+xml\"/></Types>"},
        {"_rels/.rels",
         decl + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                "relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
                "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/"
                "metadata/core-properties\" Target=\"docProps/core.xml\"/></Relationships>"},
        {"docProps/core.xml",
         decl + "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/"
                "core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:creator>Engineer</dc:creator>"
                "</cp:coreProperties>"},
        {"xl/workbook.xml",
         decl + "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
             "\"><bookViews><workbookView/></bookViews><sheets><sheet name=\"Cases\" sheetId=\"1\" r:id=\"rId1\"/>"
             "<sheet name=\"Notes\" sheetId=\"2\" r:id=\"rId2\"/></sheets><calcPr calcId=\"191029\"/></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         decl + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Type=\"" + kRel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                "<Relationship Id=\"rId2\" Type=\"" + kRel + "/worksheet\" Target=\"/xl/worksheets/sheet2.xml\"/>"
                "<Relationship Id=\"rId3\" Type=\"" + kRel + "/styles\" Target=\"styles.xml\"/>"
                "<Relationship Id=\"rId4\" Type=\"" + kRel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                "</Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet1},
        {"xl/worksheets/sheet2.xml", sheet2},
        {"xl/styles.xml",
         decl + "<styleSheet xmlns=\"" + kMain +
             "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"0.000\"/></numFmts>"
             "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
             "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
             "<borders count=\"1\"><border/></borders><cellStyleXfs count=\"1\"><xf/></cellStyleXfs>"
             "<cellXfs count=\"2\"><xf/><xf numFmtId=\"164\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>"},
        {"xl/sharedStrings.xml", shared_strings},
        {"customXml/item1.xml", "<unknown>kept \x01 as it is</unknown>"},
    };
}

// Writes the parts as a zip package (deflated, or stored for the ones named).
inline void Write(const std::filesystem::path& file, const Parts& parts) {
    // libzip puts its error code in error when the open fails; ZIP_TRUNCATE drops whatever an
    // existing file held.
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip_open " + std::to_string(error));
    for (const auto& [name, bytes] : parts) {
        // With 0 as the last argument libzip does not free the buffer, and it reads the bytes only
        // when zip_close writes the archive, so parts must outlive that call.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) throw std::runtime_error("zip_file_add " + name);
        // A fixed modification time, so the stored timestamps do not depend on when the test ran.
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), 1600000000, 0);
    }
    // Nothing reaches the disk until zip_close writes the archive; a failure there throws.
    if (zip_close(archive) < 0) throw std::runtime_error("zip_close");
}

// The package as the bytes of a file.
inline std::string Bytes(const Parts& parts) {
    // mkstemp replaces the X characters in place and creates the file, which only reserves a
    // unique name: the descriptor is closed and Write overwrites the file through ZIP_TRUNCATE.
    char pattern[] = "/tmp/zorv-package-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) throw std::runtime_error("mkstemp");
    close(fd);
    Write(pattern, parts);
    std::ifstream in(pattern, std::ios::binary);
    // Reads the whole file as raw bytes before the temporary file is removed.
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(pattern);
    return bytes;
}

// Other programs' saves of a workbook that is open here. One that writes the file
// over in place, keeping its inode (as openpyxl does): the file is cut, then filled.
inline void SaveInPlace(const std::filesystem::path& file, const std::string& bytes) {
    // std::ios::trunc cuts the existing file to zero length first, so for a moment the same path
    // holds an empty or partly written file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}
// One that writes a new file beside it and renames it over the workbook (as
// LibreOffice and file sync clients do).
inline void SaveByRename(const std::filesystem::path& file, const std::string& bytes) {
    // The temporary name is fixed and lies in the workbook's own folder, so the rename stays
    // within one file system and replaces the workbook in one step; the path then names a
    // different file.
    const std::filesystem::path temp = file.parent_path() / "lu2104vqk1.tmp";
    SaveInPlace(temp, bytes);
    std::filesystem::rename(temp, file);
}
// The name of a save's temporary file, ".<name>.zorv-<space>-<process>-<count>.tmp",
// for another process and count: what that process's save would have left.
inline std::filesystem::path OfProcess(const std::filesystem::path& temporary, pid_t process, int count) {
    // Expects a name containing .zorv- followed by the space part and a hyphen. For example,
    // .book.xlsx.zorv-abc-123-4.tmp with process 999 and count 2 keeps .book.xlsx.zorv-abc- and
    // gives .book.xlsx.zorv-abc-999-2.tmp.
    const std::string name = temporary.filename();
    const size_t space_end = name.find('-', name.find(".zorv-") + 6);
    return temporary.parent_path() /
           (name.substr(0, space_end + 1) + std::to_string(process) + "-" + std::to_string(count) + ".tmp");
}
// The lock file that LibreOffice keeps beside a workbook it has open.
inline std::filesystem::path WriteLibreOfficeLock(const std::filesystem::path& file) {
    // For book.xlsx the lock is .~lock.book.xlsx# in the same folder; the path is returned so the
    // caller can check or remove it.
    const std::filesystem::path lock = file.parent_path() / (".~lock." + file.filename().string() + "#");
    std::ofstream(lock) << "Engineer,engineer,workstation,25.06.2021 15:04,file:///home/engineer/.config/libreoffice/4;";
    return lock;
}

// The parts in the order a program writes them; parts it does not name go last.
inline void InPartOrder(Parts& parts, const std::vector<std::string>& order) {
    // std::find gives order.end() for unlisted names, so they all compare equal and sort after the
    // listed ones, and stable_sort keeps their existing order. Example: order {b, a} turns parts
    // {x, a, b} into {b, a, x}.
    std::stable_sort(parts.begin(), parts.end(), [&](const auto& a, const auto& b) {
        return std::find(order.begin(), order.end(), a.first) < std::find(order.begin(), order.end(), b.first);
    });
}

// The workbook as LibreOffice Calc stores it: parts in its order (the first worksheet
// last), its workbook part, and formula cells typed, with "aca" and a stored result.
inline Parts LibreOfficeShaped(Parts parts) {
    // This list names all ten parts Workbook makes, so none falls to the end; sheet1 comes last.
    const std::vector<std::string> order = {"_rels/.rels", "xl/workbook.xml", "xl/styles.xml",
                                            "xl/worksheets/sheet2.xml", "xl/_rels/workbook.xml.rels",
                                            "xl/sharedStrings.xml", "docProps/core.xml", "customXml/item1.xml",
                                            "[Content_Types].xml", "xl/worksheets/sheet1.xml"};
    InPartOrder(parts, order);
    for (auto& [name, bytes] : parts) {
        // Only the workbook part is replaced, as a whole; its declaration ends in LF alone, and
        // the sheet names and r:id values stay the ones the workbook relationships use.
        if (name != "xl/workbook.xml") continue;
        bytes = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<workbook xmlns=\"") +
                kMain + "\" xmlns:r=\"" + kRel +
                "\"><fileVersion appName=\"Calc\"/><workbookPr backupFile=\"false\" showObjects=\"all\" "
                "date1904=\"false\"/><workbookProtection/><bookViews><workbookView showHorizontalScroll=\"true\" "
                "activeTab=\"0\"/></bookViews><sheets><sheet name=\"Cases\" sheetId=\"1\" state=\"visible\" "
                "r:id=\"rId1\"/><sheet name=\"Notes\" sheetId=\"2\" state=\"visible\" r:id=\"rId2\"/></sheets>"
                "<calcPr iterateCount=\"100\" refMode=\"A1\" iterate=\"false\" iterateDelta=\"0.001\"/>"
                "<extLst><ext xmlns:loext=\"http://schemas.libreoffice.org/\" uri=\"{7626C862-2A13-11E5-B345-"
                "FEFF819CDC9F}\"><loext:extCalcPr stringRefSyntax=\"CalcA1\"/></ext></extLst></workbook>";
    }
    return parts;
}
// Example: LibreOfficeFormula("B2", "A1*2", "14") gives <c r="B2" s="0" t="n"><f
// aca="false">A1*2</f><v>14</v></c>; the arguments are inserted without escaping.
inline std::string LibreOfficeFormula(const std::string& ref, const std::string& formula, const std::string& value) {
    return "<c r=\"" + ref + "\" s=\"0\" t=\"n\"><f aca=\"false\">" + formula + "</f><v>" + value + "</v></c>";
}

// The workbook as openpyxl saves it: the worksheets first and the content types
// last, a workbook part that asks for a full calculation, and every formula saved
// with an empty result.
inline Parts OpenpyxlShaped(Parts parts) {
    // All ten parts are listed here too, with the content types last.
    const std::vector<std::string> order = {"docProps/core.xml", "xl/worksheets/sheet1.xml",
                                            "xl/worksheets/sheet2.xml", "xl/sharedStrings.xml", "xl/styles.xml",
                                            "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                                            "customXml/item1.xml", "[Content_Types].xml"};
    InPartOrder(parts, order);
    for (auto& [name, bytes] : parts) {
        if (name == "xl/workbook.xml") {
            // Replaces the calcPr element, from its start through the first /> after it, with one
            // that asks for a full calculation on load; a workbook without calcPr is left as it
            // is.
            const size_t calc = bytes.find("<calcPr");
            if (calc != std::string::npos) bytes.replace(calc, bytes.find("/>", calc) + 2 - calc,
                                                         "<calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/>");
        } else if (name.rfind("xl/worksheets/", 0) == 0) {
            // Each </f> directly followed by <v> has that value emptied, so <f>A1*2</f><v>14</v>
            // becomes <f>A1*2</f><v></v>. A formula with no <v> right after it, or no closing
            // </v>, is left alone, and the search resumes just past the </f> it handled.
            for (size_t f = bytes.find("</f>"); f != std::string::npos; f = bytes.find("</f>", f + 1)) {
                const size_t v = f + 4, end = bytes.find("</v>", v);
                if (bytes.compare(v, 3, "<v>") == 0 && end != std::string::npos) bytes.replace(v, end + 4 - v, "<v></v>");
            }
        }
    }
    return parts;
}

// Every part of a package, in its stored order.
inline Parts Read(const std::filesystem::path& file) {
    int error = 0;
    // ZIP_CHECKCONS asks libzip for extra consistency checks on open, so a damaged package is
    // refused here instead of while its parts are read.
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) throw std::runtime_error("not a zip package: " + file.string());
    Parts parts;
    // Entries are read by index, which is the order the archive's directory stores them in; each
    // is read whole into a string of its uncompressed size.
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
        std::string bytes(static_cast<size_t>(st.size), '\0');
        zip_file_t* f = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        // A part that cannot be opened or that reads short throws, naming the part.
        if (!f || zip_fread(f, bytes.data(), st.size) != static_cast<zip_int64_t>(st.size))
            throw std::runtime_error("cannot read " + std::string(st.name));
        zip_fclose(f);
        parts.emplace_back(st.name, bytes);
    }
    // The archive was opened read-only, so discarding it writes nothing.
    zip_discard(archive);
    return parts;
}

// Returns the first part with that name and throws when there is none.
inline std::string Part(const Parts& parts, const std::string& name) {
    for (const auto& [n, bytes] : parts)
        if (n == name) return bytes;
    throw std::runtime_error("no part " + name);
}

// The same search as Part, for checks that a part is present or absent without catching an
// exception.
inline bool HasPart(const Parts& parts, const std::string& name) {
    for (const auto& [n, bytes] : parts)
        if (n == name) return true;
    return false;
}

// A fresh folder under the temporary directory, removed with the object.
class TempFolder {
public:
    // mkdtemp rewrites the X characters of pattern in place and creates the folder under that
    // name, so path_ holds the name actually created.
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorv-sheet-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        path_ = pattern;
    }
    ~TempFolder() {
        // The error_code overload keeps the destructor from throwing when the folder cannot be
        // removed or is already gone.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Copying is deleted, which also leaves no implicit move, so no second object removes the same
    // folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Names of the folder's direct entries, in the unspecified order of directory iteration; names
    // starting with a dot, such as lock and temporary files, are included.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
        return names;
    }

private:
    std::filesystem::path path_;
};

}  // namespace xlsx_fixture
