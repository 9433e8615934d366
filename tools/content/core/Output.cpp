/*
 * Writes generated files below one root directory and keeps a record of them, so that finish() can
 * write the resource list and delete whatever this run did not produce. The root must therefore
 * hold nothing but this output. All files go through write(), and finish() comes last, once: a
 * second call would throw on resources.xml.
 */
#include "core/Output.h"

#include "core/Atlas.h"
#include "runtime/Crypto.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace content {

namespace fs = std::filesystem;

std::string md5Hex(const Bytes& data) { return runtime::md5Hex(data); }

Output::Output(fs::path root) : root_(std::move(root)) { fs::create_directories(root_); }

void Output::write(const std::string& relativePath, const Bytes& data) {
    // The name is recorded before the disk is touched, so a file left unchanged below still counts
    // as written and survives the sweep in finish().
    if (!written_.insert(relativePath).second) throw std::logic_error("written twice: " + relativePath);
    fs::path path = root_ / relativePath;
    fs::create_directories(path.parent_path());
    // An unchanged file is left alone, so its time stamp does not trigger rebuilds.
    if (fs::exists(path) && fs::file_size(path) == data.size()) {
        std::ifstream in(path, std::ios::binary);
        Bytes old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (old == data) return;
    }
    // Writing beside the target and renaming means a reader never meets a half-written file under
    // the final name. A temporary left by a failure is not on record, so a later finish() on the
    // same root removes it.
    fs::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        if (!out) throw std::runtime_error("cannot write " + temporary.string());
    }
    fs::rename(temporary, path);
}

// The hash makes changed content a new name, and the old file is then swept as stale. The same
// base, extension and data twice in one run throws.
std::string Output::addFile(const std::string& base, const std::string& extension, const Bytes& data) {
    std::string name = base + "_" + md5Hex(data) + "." + extension;
    write(name, data);
    return name;
}

std::string Output::addFile(const std::string& base, const std::string& extension, const std::string& text) {
    return addFile(base, extension, Bytes(text.begin(), text.end()));
}

// Records the entry for finish() in call order; `files` are names as returned by addFile, and
// nothing here checks that they were written.
void Output::addResource(const std::string& name, const std::vector<std::string>& files, bool font, bool halfScale) {
    if (!resourceNames_.insert(name).second) throw std::logic_error("resource added twice: " + name);
    resources_.push_back(Resource{name, files, font, halfScale});
}

void Output::addFixed(const std::string& relativePath, const Bytes& data) { write(relativePath, data); }

void Output::addFixed(const std::string& relativePath, const std::string& text) {
    write(relativePath, Bytes(text.begin(), text.end()));
}

void Output::finish() {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n";
    for (const Resource& r : resources_) {
        xml << "  <res name=\"" << xmlEscape(r.name) << "\"" << (r.font ? " font=\"true\"" : "")
            << (r.halfScale ? " originalHD=\"true\"" : "");
        // One file fits in an attribute; any other number, zero included, uses nested path
        // elements.
        if (r.files.size() == 1) {
            xml << " path=\"" << xmlEscape(r.files[0]) << "\"/>\n";
            continue;
        }
        xml << ">\n";
        for (const std::string& f : r.files) xml << "    <path path=\"" << xmlEscape(f) << "\"/>\n";
        xml << "  </res>\n";
    }
    xml << "</resources>\n";
    std::string text = xml.str();
    // Must precede the sweep, which would otherwise delete the list as unrecorded.
    write("resources.xml", Bytes(text.begin(), text.end()));

    // Collected first, so the directory is not changed while it is being walked.
    std::vector<fs::path> stale;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
        if (!entry.is_regular_file()) continue;
        // Compared as text with the recorded names, so callers must pass plain paths with forward
        // slashes: "./a.png" would not match "a.png" and the file would be deleted.
        std::string relative = fs::relative(entry.path(), root_).generic_string();
        if (!written_.count(relative)) stale.push_back(entry.path());
    }
    for (const fs::path& p : stale) fs::remove(p);
}

}  // namespace content
