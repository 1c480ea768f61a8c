#include "FolderListing.h"

#include "processor/ShortestFormUtf8.h"

#include <climits>
#include <cstring>

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace
{
bool isOnlyDots (const char* name)
{
    return std::strspn (name, ".") == std::strlen (name);
}

FolderListing::FolderId idOf (const struct stat& info)
{
    return { (std::uint64_t) info.st_dev, (std::uint64_t) info.st_ino };
}

// An entry listed by its full path, as the browser keeps it and later opens it.
struct Entry
{
    int dirFd;
    const dirent& entry;
    const juce::String& parent;

    juce::String path() const { return parent + juce::String::fromUTF8 (entry.d_name); }

    // A link, or an entry whose type the file system does not give, has to be stat'ed to tell what
    // it leads to; for any other entry d_type tells it.
    bool typeNeedsStat() const { return entry.d_type == DT_LNK || entry.d_type == DT_UNKNOWN; }

    // What the entry leads to, following links from the full path, as opening it will: a link that
    // resolves within its folder can still take the whole path past the system's count of link
    // hops. An entry that is no link is stat'ed within its folder, which the listing opened by the
    // same path.
    bool stat (struct stat& info) const
    {
        if (typeNeedsStat())
            return ::stat (path().toRawUTF8(), &info) == 0;

        return fstatat (dirFd, entry.d_name, &info, 0) == 0;
    }
};

// Calls visit (entry) for each listable entry of dir whose name matches the wildcard: valid UTF-8,
// not made only of dots, and a full path short enough for the system to open. The path is made
// only where the visitor keeps the entry.
template <typename Visit>
void forEachEntry (const juce::File& dir, const char* wildcard, Visit&& visit)
{
    const auto parent = juce::File::addTrailingSeparator (dir.getFullPathName());
    const auto parentBytes = parent.getNumBytesAsUTF8();
    auto* handle = opendir (dir.getFullPathName().toRawUTF8());

    if (handle == nullptr)
        return;

    while (const auto* entry = readdir (handle))
    {
        const auto* name = entry->d_name;
        const auto nameBytes = std::strlen (name);

        // PATH_MAX counts the terminating zero.
        if (parentBytes + nameBytes >= PATH_MAX || isOnlyDots (name) || ! isShortestFormUtf8 (name, (int) nameBytes) || fnmatch (wildcard, name, FNM_CASEFOLD) != 0)
            continue;

        visit (Entry { dirfd (handle), *entry, parent });
    }

    closedir (handle);
}
} // namespace

namespace FolderListing
{
std::vector<Folder> folders (const juce::File& dir)
{
    std::vector<Folder> found;
    forEachEntry (dir, "*", [&found] (const Entry& e)
                  {
                      // A folder's id comes from the stat, so only what d_type rules out is spared it.
                      struct stat info;

                      if ((e.entry.d_type == DT_DIR || e.typeNeedsStat()) && e.stat (info) && S_ISDIR (info.st_mode))
                          found.push_back ({ e.path(), idOf (info) }); });
    return found;
}

std::optional<FolderId> folderId (const juce::File& dir)
{
    struct stat info;

    if (stat (dir.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISDIR (info.st_mode))
        return std::nullopt;

    return idOf (info);
}

juce::StringArray files (const juce::File& dir, const juce::String& wildcard)
{
    juce::StringArray paths;
    forEachEntry (dir, wildcard.toRawUTF8(), [&paths] (const Entry& e)
                  {
                      struct stat info;

                      if (e.entry.d_type == DT_REG || (e.typeNeedsStat() && e.stat (info) && S_ISREG (info.st_mode)))
                          paths.add (e.path()); });
    return paths;
}
} // namespace FolderListing
