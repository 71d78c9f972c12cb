// Paths of message files, conversion tables and sort tables, and the directories of new
// message files.
#include "chars/case_mapping.h"
#include "tablefiles/path_builder.h"
#include "tablefiles/table_file_path.h"
#include "platform/files.h"
#include "talvekuni.h"

#include <initializer_list>

namespace tvu::tablefiles {
namespace {

constexpr int32_t level_units = 8;

bool is_bare_current_directory(const uint16_t* root) {
  return root[0] == '.' && (root[1] == 0 || (root[1] == '\\' && root[2] == 0));
}

// The tree directory for `sub`: sub alone under the default root, else root\sub.
int32_t add_tree_directory(PathBuilder& path, const char* sub) {
  uint16_t root[path_units];
  const int32_t result = installation_root(root, path_units);
  if (result != UNIRC_OK) return result;
  if (!is_bare_current_directory(root)) path.add(root).add_ascii("\\");
  path.add_ascii(sub);
  return UNIRC_OK;
}

// Whether a name stays one component inside the directory it is put in: no separator (the
// backslash, or the slash that every host takes too), no colon (a drive) and no dot component
// ("." or "..": without a separator a name can only be one when it is nothing else). Table
// names and message levels must be such names, so that none reaches outside the tree.
bool is_base_name(const uint16_t* name) {
  for (const uint16_t* p = name; *p != 0; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') return false;
  return !(name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)));
}

// A directory level: the name's first eight units, lower-cased; false when that level is no
// base name.
bool add_level(PathBuilder& path, const uint16_t* name) {
  uint16_t level[level_units + 1];
  int32_t length = 0;
  while (length < level_units && name[length] != 0) {
    level[length] = name[length];
    ++length;
  }
  level[length] = 0;
  chars::map_string_case(level, false);
  if (!is_base_name(level)) return false;
  path.add(level);
  return true;
}

const char* extension_of(int32_t file_kind) {
  switch (file_kind) {
    case message_file: return ".lcu";
    case conversion_table: return ".uct";
    default: return ".ust";
  }
}

const char* tree_directory_of(int32_t file_kind) {
  switch (file_kind) {
    case message_file: return "locales\\unicode";
    case conversion_table: return "charsets\\unicode";
    default: return "collate\\unicode";
  }
}

int32_t finish(PathBuilder& path, uint16_t* out) {
  if (path.fits()) return UNIRC_OK;
  out[0] = 0;
  return UNIRC_BAD_LOCATION;
}

// The tree path locales\unicode[\outer[\inner]] as an 8-bit name.
int32_t message_directory_name(char* name, const char* sub, const uint16_t* outer,
                               const uint16_t* inner) {
  uint16_t path_text[path_units];
  PathBuilder path(path_text, path_units);
  const int32_t result = add_tree_directory(path, sub);
  if (result != UNIRC_OK) return result;
  if (outer != nullptr && !add_level(path.add_ascii("\\"), outer)) return UNIRC_BAD_LOCATION;
  if (inner != nullptr && !add_level(path.add_ascii("\\"), inner)) return UNIRC_BAD_LOCATION;
  if (!path.fits() || !host_form_of_path(path_text, name))
    return UNIRC_BAD_LOCATION;
  return UNIRC_OK;
}

bool directory_exists(const char* name) {
  return platform::path_kind(name) != platform::PathKind::missing;
}

// Makes sure one directory exists, creating it when missing.
int32_t ensure_directory(const char* sub, const uint16_t* outer, const uint16_t* inner) {
  char name[path_bytes];
  const int32_t result = message_directory_name(name, sub, outer, inner);
  if (result != UNIRC_OK) return result;
  if (directory_exists(name)) return UNIRC_OK;
  return platform::make_directory(name) ? UNIRC_OK : UNIRC_CANNOT_MAKE_DIRECTORY;
}

}  // namespace

int32_t table_file_search(uint16_t* out, int32_t count, int32_t location_kind,
                          int32_t file_kind, const uint16_t* name,
                          const uint16_t* inner_or_directory, const uint16_t* outer) {
  if (location_kind == in_given_directory && inner_or_directory == nullptr)
    return UNIRC_BAD_LOCATION;
  if (name == nullptr || !is_base_name(name)) return UNIRC_BAD_FILE_NAME;
  if (out == nullptr || count < 1) return UNIRC_BAD_BUFFER;
  if (file_kind < message_file || file_kind > sort_table) return UNIRC_BAD_LOCATION;

  PathBuilder path(out, count);
  switch (location_kind) {
    case in_tree: {
      if (file_kind == message_file && (outer == nullptr || inner_or_directory == nullptr))
        return UNIRC_BAD_LOCATION;
      const int32_t result = add_tree_directory(path, tree_directory_of(file_kind));
      if (result != UNIRC_OK) {
        out[0] = 0;
        return result;
      }
      if (file_kind == message_file && (!add_level(path.add_ascii("\\"), outer) ||
                                        !add_level(path.add_ascii("\\"), inner_or_directory))) {
        out[0] = 0;
        return UNIRC_BAD_LOCATION;
      }
      break;
    }
    case in_current_directory:
      path.add_ascii(".");
      break;
    case in_given_directory:
      path.add(inner_or_directory);
      break;
    default:
      return UNIRC_BAD_LOCATION;
  }
  path.add_ascii("\\").add(name).add_ascii(extension_of(file_kind));
  return finish(path, out);
}

int32_t path_of_request(uint16_t* out, const i18nuni_Request* request, int32_t file_kind,
                        const uint16_t* name, const uint16_t* directory) {
  if (request == nullptr) return UNIRC_BAD_REQUEST;
  return table_file_search(out, path_units, static_cast<int32_t>(request->location_kind),
                           file_kind, name, directory, nullptr);
}

int32_t make_message_directories(const uint16_t* outer, const uint16_t* inner) {
  if (outer == nullptr || inner == nullptr) return UNIRC_BAD_LOCATION;
  char name[path_bytes];
  int32_t result = message_directory_name(name, "locales\\unicode", outer, inner);
  if (result != UNIRC_OK) return result;
  if (directory_exists(name)) return UNIRC_OK;

  result = message_directory_name(name, "locales\\unicode", outer, nullptr);
  if (result != UNIRC_OK) return result;
  if (!directory_exists(name)) {
    for (const char* sub : {"locales", "locales\\unicode"}) {
      result = ensure_directory(sub, nullptr, nullptr);
      if (result != UNIRC_OK) return result;
    }
    result = ensure_directory("locales\\unicode", outer, nullptr);
    if (result != UNIRC_OK) return result;
  }
  return ensure_directory("locales\\unicode", outer, inner);
}

}  // namespace tvu::tablefiles

extern "C" TVU_API int32_t TVU_CALL i18nuni_RequestSetDefaults(i18nuni_Request* request) {
  if (request == nullptr) return UNIRC_BAD_REQUEST;
  request->write_back = 1;
  request->reserved = 0;
  request->location_kind = 0;
  return UNIRC_OK;
}
