/*
 * Turns a GameData into the bytes of a binary object stream and back. Writing walks the schema's
 * field lists and appends to the output, queueing nested records and arrays so that they follow
 * the object that refers to them. Reading takes two passes: the first checks the stream's layout
 * and collects flat lists of objects and cells, the second starts at the root id and rebuilds the
 * record by following references. Both directions work from one table of class shapes. Faults
 * found on the way are thrown inside the file and leave it as a failed result with an error text.
 */
#include "data/SaveStream.h"

#include <array>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "data/Nrbf.h"
#include "data/SaveSchema.h"

namespace data {

namespace {

using namespace nrbf;
using schema::Class;
using schema::ClassId;
using schema::ForEachField;

// Ids as the usual writers of this format draw them: the root first, the
// library from the same counter, then every object in the order it is first
// referred to.
constexpr std::int32_t kRootId = 1;
// Part of every ClassShape::metadata as well as of the library record; the two must agree, or the
// reader finds a class whose library was never declared.
constexpr std::int32_t kLibraryId = 2;
// Strings, records and arrays all draw their ids from one counter that starts here.
constexpr std::int32_t kFirstObjectId = 3;
// Class, member and type names longer than this are not ours.
constexpr std::size_t kMaxNameBytes = 256;

// ---- The shape of each class as the stream states it -------------------------

struct MemberShape {
  std::string_view name;
  BinaryType type = BinaryType::Primitive;
  PrimitiveType primitive = PrimitiveType::Int32;  // for Primitive
  std::string typeName;                            // for Class: "LevelData" or "LevelData[]"
  ClassId target = ClassId::GameData;              // for Class
  bool array = false;
};

// One class in two forms: members is what the reader compares a stream with, metadata is the same
// facts as ready bytes for the writer.
struct ClassShape {
  std::string_view name;
  std::vector<MemberShape> members;
  // What follows the object id in the class's first record: name, member
  // count, member names, member types, their additional infos, library id.
  std::string metadata;
};

// Picks the stream type from the exact C++ type at compile time. A RecordArray<LevelData>, for
// example, becomes type Class with the type name "LevelData[]".
template <class M>
MemberShape ShapeOfMember(std::string_view name) {
  MemberShape m;
  m.name = name;
  if constexpr (std::is_same_v<M, std::int32_t>) {
    m.primitive = PrimitiveType::Int32;
  } else if constexpr (std::is_same_v<M, bool>) {
    m.primitive = PrimitiveType::Boolean;
  } else if constexpr (std::is_same_v<M, std::string>) {
    m.type = BinaryType::String;
  } else if constexpr (schema::Array<M>) {
    using Item = typename schema::ArrayItem<M>::type;
    m.type = BinaryType::Class;
    m.typeName = std::string(Class<Item>::kName) + "[]";
    m.target = Class<Item>::kId;
    m.array = true;
  } else {
    // The condition depends on M, so it stops the build only when a schema list names a member of
    // some other type.
    static_assert(schema::Record<M>, "a member of the game record must be int32, bool, string, record or array");
    m.type = BinaryType::Class;
    m.typeName = std::string(Class<M>::kName);
    m.target = Class<M>::kId;
  }
  return m;
}

template <class T>
ClassShape MakeShape() {
  ClassShape s;
  s.name = Class<T>::kName;
  // Applying the member pointer gives a reference to the member; stripping the reference and const
  // leaves the plain type that ShapeOfMember tests for.
  ForEachField<T>([&](const auto& field) {
    using M = std::remove_cvref_t<decltype(std::declval<T&>().*(field.member))>;
    s.members.push_back(ShapeOfMember<M>(field.name));
  });
  std::string& b = s.metadata;
  AppendLps(b, s.name);
  AppendI32(b, static_cast<std::int32_t>(s.members.size()));
  // The stream groups these facts by kind, not by member: all names, then all type bytes, then all
  // additional infos. Joining the loops would change the layout that ReadClassWithMembersAndTypes
  // expects.
  for (const auto& m : s.members) AppendLps(b, m.name);
  for (const auto& m : s.members) AppendU8(b, static_cast<std::uint8_t>(m.type));
  for (const auto& m : s.members) {
    // String members add nothing here, so the infos can be fewer than the members.
    if (m.type == BinaryType::Primitive) AppendU8(b, static_cast<std::uint8_t>(m.primitive));
    if (m.type == BinaryType::Class) {
      AppendLps(b, m.typeName);
      AppendI32(b, kLibraryId);
    }
  }
  AppendI32(b, kLibraryId);
  return s;
}

// The table is built on the first call and lives until the program ends, so references to a shape
// and views of its names stay valid. The position in the table is the ClassId itself.
const ClassShape& Shape(ClassId id) {
  static const std::array<ClassShape, schema::kClassCount> shapes = [] {
    std::array<ClassShape, schema::kClassCount> a;
    for (std::size_t i = 0; i < a.size(); ++i)
      a[i] = schema::WithClass(static_cast<ClassId>(i), [](auto tag) { return MakeShape<typename decltype(tag)::type>(); });
    return a;
  }();
  return shapes[static_cast<std::size_t>(id)];
}

// Compares whole names, case included; an unknown name gives nullopt, which the callers report at
// the byte where the name began.
std::optional<ClassId> FindClass(std::string_view name) {
  for (std::size_t i = 0; i < schema::kClassCount; ++i)
    if (Shape(static_cast<ClassId>(i)).name == name) return static_cast<ClassId>(i);
  return std::nullopt;
}

// Keeps messages short when a stream holds a long name: 70 bytes are shown as the first 64, three
// dots and "(70 bytes)".
std::string Quoted(std::string_view text) {
  constexpr std::size_t kShown = 64;
  if (text.size() <= kShown) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(text.substr(0, kShown)) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

// ---- Writer ------------------------------------------------------------------

class LimitExceeded : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Good for a single Write: the ids, the remembered metadata and the counts start afresh only with
// a new writer. It keeps pointers into the record, which must not change meanwhile.
class StreamWriter {
 public:
  explicit StreamWriter(std::string& out) : out_(out) {}

  void Write(const GameData& root) {
    out_.clear();
    Record(RecordType::SerializedStreamHeader);
    AppendI32(out_, kRootId);
    AppendI32(out_, -1);  // header id: unused, as the usual writers leave it
    // Major version 1 and minor version 0, the only pair the reader accepts.
    AppendI32(out_, 1);
    AppendI32(out_, 0);
    Record(RecordType::BinaryLibrary);
    AppendI32(out_, kLibraryId);
    AppendLps(out_, kSaveLibraryName);
    WriteClass(root, kRootId);
    // Nested objects follow in the order they were first referred to.
    for (std::size_t head = 0; head < queue_.size(); ++head) {
      // Copied out on purpose: the call below may append to queue_ and move its elements, which
      // would leave a reference into it dangling.
      const Pending p = queue_[head];
      p.write(*this, p.object, p.id);
    }
    Record(RecordType::MessageEnd);
    // Bytes appended after a record's type byte are first counted by the next check, so the
    // finished length is tested once more.
    CheckSize(0);
  }

 private:
  // The object's type is dropped so that records and arrays can share one queue; write is the
  // function that knows it and casts the pointer back.
  struct Pending {
    const void* object;
    std::int32_t id;
    void (*write)(StreamWriter&, const void*, std::int32_t);
  };

  // Checked as the stream grows, so an oversized record stops early.
  void CheckSize(std::size_t more) const {
    if (out_.size() + more > kMaxSaveFileBytes)
      throw LimitExceeded("the record needs more than the " + std::to_string(kMaxSaveFileBytes) +
                          " bytes a save file holds");
  }

  // Starts every stream record. They are counted here as RecordByte counts them in the reader,
  // header and end included, against the same limit, so a stream within it here is within it
  // there.
  void Record(RecordType type) {
    if (++records_ > kMaxSaveRecords)
      throw LimitExceeded("the record needs more than " + std::to_string(kMaxSaveRecords) + " stream records");
    CheckSize(1);
    AppendRecordType(out_, type);
  }

  // The id is drawn when the reference is written, before the object itself. As the queue keeps
  // that order, objects appear in the order of their first mention.
  void Reference(const void* object, void (*write)(StreamWriter&, const void*, std::int32_t)) {
    const std::int32_t id = nextId_++;
    Record(RecordType::MemberReference);
    AppendI32(out_, id);
    queue_.push_back({object, id, write});
  }

  template <class T>
  void WriteClass(const T& object, std::int32_t id) {
    // 0 means that no instance of this class has been written yet, which works because no object
    // id is 0. With two LevelData objects of ids 9 and 10, the first writes its full metadata and
    // stores 9 here; the second writes only its own id 10 and the metadata id 9.
    std::int32_t& metadata = metadataId_[static_cast<std::size_t>(Class<T>::kId)];
    if (metadata == 0) {
      Record(RecordType::ClassWithMembersAndTypes);
      AppendI32(out_, id);
      out_.append(Shape(Class<T>::kId).metadata);
      metadata = id;
    } else {
      Record(RecordType::ClassWithId);
      AppendI32(out_, id);
      AppendI32(out_, metadata);
    }
    // The member's type selects the WriteValue overload. Class and member name go along for the
    // string overload, which needs them in its messages.
    ForEachField<T>([&](const auto& field) { WriteValue(object.*(field.member), Class<T>::kName, field.name); });
  }

  // Integers and booleans stand bare, without a record byte, because the class metadata has
  // already given their types.
  void WriteValue(std::int32_t v, std::string_view, std::string_view) { AppendI32(out_, v); }
  void WriteValue(bool v, std::string_view, std::string_view) { AppendU8(out_, v ? 1 : 0); }

  // A string is written in place, not queued, and takes its own id. Equal strings are written out
  // each time.
  void WriteValue(const std::string& text, std::string_view cls, std::string_view member) {
    // A lambda, so the name is put together only when there is something to report.
    auto where = [&] { return std::string(cls) + "." + std::string(member); };
    if (text.size() > kMaxSaveStringBytes)
      throw LimitExceeded(where() + " is " + std::to_string(text.size()) + " bytes long; the limit is " +
                          std::to_string(kMaxSaveStringBytes));
    if (!IsValidUtf8(text)) throw LimitExceeded(where() + " is not valid UTF-8");
    CheckSize(text.size());
    Record(RecordType::BinaryObjectString);
    AppendI32(out_, nextId_++);
    AppendLps(out_, text);
  }

  template <schema::Record U>
  void WriteValue(const U& object, std::string_view, std::string_view) {
    // A lambda without captures converts to the plain function pointer that Pending holds. The
    // cast is right because pointer and function come from the same U.
    Reference(&object, [](StreamWriter& w, const void* o, std::int32_t id) { w.WriteClass(*static_cast<const U*>(o), id); });
  }

  template <class U>
  void WriteValue(const RecordArray<U>& array, std::string_view, std::string_view) {
    Reference(&array, [](StreamWriter& w, const void* o, std::int32_t id) {
      w.WriteArray(*static_cast<const RecordArray<U>*>(o), id);
    });
  }

  template <class U>
  void WriteArray(const RecordArray<U>& array, std::int32_t id) {
    if (array.size() > kMaxSaveArrayLength)
      throw LimitExceeded("an array of " + std::string(Class<U>::kName) + " has " + std::to_string(array.size()) +
                          " slots; the limit is " + std::to_string(kMaxSaveArrayLength));
    // Added only after the single array has passed its own limit, so the running total grows in
    // bounded steps.
    cells_ += array.size();
    if (cells_ > kMaxSaveArrayCells)
      throw LimitExceeded("the record's arrays have more than " + std::to_string(kMaxSaveArrayCells) + " slots");
    Record(RecordType::BinaryArray);
    AppendI32(out_, id);
    AppendU8(out_, static_cast<std::uint8_t>(ArrayType::Single));
    AppendI32(out_, 1);  // rank
    AppendI32(out_, static_cast<std::int32_t>(array.size()));
    AppendU8(out_, static_cast<std::uint8_t>(BinaryType::Class));
    AppendLps(out_, Class<U>::kName);
    AppendI32(out_, kLibraryId);
    // Advances by one for a filled slot and by a whole run for empty ones. Slots A, empty, empty,
    // empty, B give a reference, one null record with count 3, and a reference.
    for (std::size_t i = 0; i < array.size();) {
      if (array[i]) {
        WriteValue(*array[i], {}, {});
        ++i;
        continue;
      }
      std::size_t run = 1;
      while (i + run < array.size() && !array[i + run]) ++run;
      WriteNulls(run);
      i += run;
    }
  }

  // Takes the shortest form for the run: one empty slot needs no count, 2 to 255 fit a count byte,
  // and from 256 on the count is an Int32. A run of 300 is still a single record.
  void WriteNulls(std::size_t count) {
    if (count == 1) {
      Record(RecordType::ObjectNull);
    } else if (count <= 255) {
      Record(RecordType::ObjectNullMultiple256);
      AppendU8(out_, static_cast<std::uint8_t>(count));
    } else {
      Record(RecordType::ObjectNullMultiple);
      AppendI32(out_, static_cast<std::int32_t>(count));
    }
  }

  std::string& out_;
  std::int32_t nextId_ = kFirstObjectId;
  // Indexed by ClassId; holds the id of the first instance written of each class.
  std::array<std::int32_t, schema::kClassCount> metadataId_{};
  // Only grows during Write, which moves an index along it instead of removing entries.
  std::vector<Pending> queue_;
  std::size_t records_ = 0;
  std::size_t cells_ = 0;
};

// ---- Reader ------------------------------------------------------------------

// A fault with its place: the byte offset and the member path.
struct Fault {
  std::size_t offset;
  std::string path;
  std::string message;
};

// Decides what first and count of a StreamObject mean.
enum class ObjectKind : std::uint8_t { Class, Array, String };

// One class, array or string record of the stream.
struct StreamObject {
  ObjectKind kind;
  ClassId cls;  // the class, or the item class of an array
  // Set by the second pass. It keeps a class or array from being taken twice and shows at the end
  // which objects were never reached.
  bool used = false;
  std::int32_t id;
  std::size_t offset;
  // Class: its member values in cells_; array: its slots in cells_;
  // string: the text's place in the stream.
  std::size_t first;
  // Members, slots or bytes of text, depending on the kind.
  std::size_t count;
};

// A member value (integer, bool, or the id of the object it refers to) or an
// array slot (the id of its item, 0 when empty), with its byte offset.
struct Cell {
  // Referenced ids are checked to be positive, so 0 is free to mark an empty slot.
  std::int32_t value;
  std::size_t offset;
};

std::string KindName(const StreamObject& o) {
  switch (o.kind) {
    case ObjectKind::Class: return "a " + std::string(Shape(o.cls).name);
    case ObjectKind::Array: return "an array of " + std::string(Shape(o.cls).name);
    case ObjectKind::String: break;
  }
  return "a string";
}

// First pass: reads every record front to back, checks each class record's
// metadata against the record's classes, and collects objects and values.
class StreamParser {
 public:
  explicit StreamParser(std::string_view bytes) : in_(bytes) {}

  std::int32_t RootId() const { return rootId_; }
  // Not const, because GraphBuilder marks objects as used in this list.
  std::vector<StreamObject>& Objects() { return objects_; }
  const std::vector<Cell>& Cells() const { return cells_; }
  const std::unordered_map<std::int32_t, std::size_t>& ById() const { return byId_; }

  // Faults from the byte reader carry only an offset; the class and member being read are added
  // here. The context fields keep their values while the exception travels, so they still name the
  // place of the fault.
  void Parse() {
    try {
      ParseRecords();
    } catch (const FormatError& e) {
      throw Fault{e.Offset(), Context(), e.what()};
    }
  }

 private:
  [[noreturn]] void Fail(std::size_t offset, const std::string& message) const { in_.Fail(offset, message); }

  // Gives, for instance, "EpisodeData.Unlock (object 7)", or nothing when no class record is being
  // read.
  std::string Context() const {
    if (contextClass_.empty()) return {};
    std::string c(contextClass_);
    if (!contextMember_.empty()) c += "." + std::string(contextMember_);
    return c + " (object " + std::to_string(contextId_) + ")";
  }

  std::uint8_t RecordByte(std::string_view what) {
    const std::size_t at = in_.Offset();
    const std::uint8_t type = in_.U8(what);
    if (++records_ > kMaxSaveRecords)
      Fail(at, "the stream has more than " + std::to_string(kMaxSaveRecords) + " records");
    return type;
  }

  // Reads the header, then one top-level record per turn until the end record. References and
  // nulls never appear at this level; the functions for class and array records consume them.
  void ParseRecords() {
    if (in_.AtEnd()) Fail(0, "the stream is empty");
    const std::uint8_t first = RecordByte("the header record");
    if (first != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
      Fail(0, "not a serialisation stream: it begins with " + RecordTypeName(first) + ", not a header record");
    rootId_ = in_.I32("the root id");
    // Offset 1 is where the id stands, right after the header's type byte. Object ids of 0 are
    // refused as well, so such a root could not be found.
    if (rootId_ == 0) Fail(1, "the root id is 0");
    // Read only to move past it; its value is not compared with anything.
    in_.I32("the header id");
    const std::size_t versionAt = in_.Offset();
    const std::int32_t major = in_.I32("the major version");
    const std::int32_t minor = in_.I32("the minor version");
    if (major != 1 || minor != 0)
      Fail(versionAt, "format version " + std::to_string(major) + "." + std::to_string(minor) + "; only 1.0 is read");

    for (;;) {
      // Without this, a fault in a library or array record would be blamed on the class read
      // before it.
      ClearContext();
      const std::size_t at = in_.Offset();
      const std::uint8_t type = RecordByte("the next record");
      switch (static_cast<RecordType>(type)) {
        case RecordType::BinaryLibrary: ReadLibrary(at); break;
        case RecordType::ClassWithMembersAndTypes: ReadClassWithMembersAndTypes(at); break;
        case RecordType::ClassWithId: ReadClassWithId(at); break;
        case RecordType::BinaryArray: ReadArray(at); break;
        case RecordType::BinaryObjectString: ReadString(at); break;
        case RecordType::MessageEnd:
          // The end record must be the last byte of the stream.
          if (!in_.AtEnd())
            Fail(in_.Offset(), std::to_string(in_.Remaining()) + " bytes follow the end record");
          return;
        // Fail does not return, so this case and the ones below need no break.
        case RecordType::SerializedStreamHeader: Fail(at, "a second header record");
        case RecordType::MemberPrimitiveTyped:
        case RecordType::MemberReference:
        case RecordType::ObjectNull:
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple:
          Fail(at, "a " + RecordTypeName(type) + " record outside any object");
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
        case RecordType::MethodCall:
        case RecordType::MethodReturn:
          Fail(at, "a " + RecordTypeName(type) + " record, which the game record never holds");
        default: Fail(at, RecordTypeName(type));
      }
    }
  }

  // contextId_ may keep its old value, since Context ignores it while the class is empty.
  void ClearContext() {
    contextClass_ = {};
    contextMember_ = {};
  }

  void ReadLibrary(std::size_t at) {
    const std::int32_t id = in_.I32("the library id");
    // The name may take up to 1024 bytes and is only read past; classes are tied to a library by
    // its id.
    in_.Lps("the library name", kMaxNameBytes * 4);
    if (!libraries_.insert(id).second) Fail(at, "library id " + std::to_string(id) + " is used twice");
  }

  // The classes of the record belong to one code module.
  void CheckLibrary(std::size_t at, std::int32_t id) {
    if (!libraries_.count(id)) Fail(at, "library id " + std::to_string(id) + " names no earlier library record");
    // The first class or member info that names a library settles the id; each later one must give
    // the same.
    if (!gameLibrary_) gameLibrary_ = id;
    if (*gameLibrary_ != id)
      Fail(at, "library id " + std::to_string(id) + "; the record's classes belong to library " +
                   std::to_string(*gameLibrary_));
  }

  // Returns an index, not a reference, because objects_ moves its elements when it grows. The
  // place and count of the values stay 0 until the caller fills them in.
  std::size_t AddObject(ObjectKind kind, ClassId cls, std::int32_t id, std::size_t at) {
    if (id == 0) Fail(at, "object id 0");
    // A class record may have a negative id, but ReadIdRef refuses references to one, so it can be
    // reached only as the root.
    if (kind != ObjectKind::Class && id < 0)
      Fail(at, "object id " + std::to_string(id) + "; array and string ids are positive");
    // The map gets the index that the push_back below will create. If the id is taken, emplace
    // leaves the first entry alone, which lets the message say where that one stands.
    const auto [it, added] = byId_.emplace(id, objects_.size());
    if (!added)
      Fail(at, "object id " + std::to_string(id) + " is used twice (first at byte " +
                   std::to_string(objects_[it->second].offset) + ")");
    objects_.push_back({kind, cls, false, id, at, 0, 0});
    return objects_.size() - 1;
  }

  // Reads the fields in the order in which MakeShape lays them out and demands a match at each
  // step, so afterwards the class is described by its ClassId alone.
  void ReadClassWithMembersAndTypes(std::size_t at) {
    const std::int32_t id = in_.I32("the object id");
    const std::size_t nameAt = in_.Offset();
    const std::string_view name = in_.Lps("the class name", kMaxNameBytes);
    const auto cls = FindClass(name);
    if (!cls) Fail(nameAt, "class " + Quoted(name) + " is not part of the game record");
    const ClassShape& shape = Shape(*cls);
    contextClass_ = shape.name;
    contextId_ = id;
    const std::size_t countAt = in_.Offset();
    const std::int32_t count = in_.I32("the member count");
    // With the count settled, the loops below can run over the shape's own members and never
    // depend on a number from the stream.
    if (count < 0 || static_cast<std::size_t>(count) != shape.members.size())
      Fail(countAt, "the class has " + std::to_string(count) + " members; " + std::string(shape.name) + " has " +
                        std::to_string(shape.members.size()));
    for (const auto& m : shape.members) {
      const std::size_t memberAt = in_.Offset();
      const std::string_view member = in_.Lps("a member name", kMaxNameBytes);
      if (member != m.name)
        Fail(memberAt, "member " + Quoted(member) + " where " + std::string(shape.name) + " has \"" +
                           std::string(m.name) + "\"");
    }
    for (const auto& m : shape.members) {
      contextMember_ = m.name;
      const std::size_t typeAt = in_.Offset();
      const std::uint8_t type = in_.U8("a member type");
      // A byte above the last defined type gets its own message; a defined but different type is
      // reported below as a mismatch.
      if (type > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) Fail(typeAt, BinaryTypeName(type));
      if (type != static_cast<std::uint8_t>(m.type))
        Fail(typeAt, "member type " + BinaryTypeName(type) + "; the member is " +
                         BinaryTypeName(static_cast<std::uint8_t>(m.type)));
    }
    for (const auto& m : shape.members) {
      contextMember_ = m.name;
      const std::size_t infoAt = in_.Offset();
      if (m.type == BinaryType::Primitive) {
        const std::uint8_t p = in_.U8("the primitive type");
        if (p != static_cast<std::uint8_t>(m.primitive))
          Fail(infoAt, "primitive type " + PrimitiveTypeName(p) + "; the member is " +
                           PrimitiveTypeName(static_cast<std::uint8_t>(m.primitive)));
      } else if (m.type == BinaryType::Class) {
        const std::string_view typeName = in_.Lps("the member's class name", kMaxNameBytes);
        if (typeName != m.typeName) Fail(infoAt, "class " + Quoted(typeName) + "; the member is a " + m.typeName);
        const std::size_t libAt = in_.Offset();
        CheckLibrary(libAt, in_.I32("the member's library id"));
      }
    }
    contextMember_ = {};
    // The offset is taken in a statement of its own: within one call, the order in which arguments
    // are evaluated is not fixed.
    const std::size_t libAt = in_.Offset();
    CheckLibrary(libAt, in_.I32("the library id"));
    ReadValues(AddObject(ObjectKind::Class, *cls, id, at));
  }

  void ReadClassWithId(std::size_t at) {
    const std::int32_t id = in_.I32("the object id");
    const std::size_t metaAt = in_.Offset();
    const std::int32_t metadataId = in_.I32("the metadata id");
    // Any earlier instance of the class will do, even one that took its own metadata from another,
    // since only its ClassId is used.
    const auto it = byId_.find(metadataId);
    if (it == byId_.end()) Fail(metaAt, "metadata id " + std::to_string(metadataId) + " names no earlier class record");
    const StreamObject& meta = objects_[it->second];
    if (meta.kind != ObjectKind::Class)
      Fail(metaAt, "metadata id " + std::to_string(metadataId) + " names " + KindName(meta) + ", not a class record");
    contextClass_ = Shape(meta.cls).name;
    contextId_ = id;
    // meta points into objects_, which AddObject may move. Its class is passed by value before
    // that happens, so meta must not be used after this call.
    ReadValues(AddObject(ObjectKind::Class, meta.cls, id, at));
  }

  // Takes an index because a string read in place adds to objects_ and may move it. Such a string
  // adds no cells, and other objects appear only as references, so this object's cells stay in one
  // unbroken block in member order.
  void ReadValues(std::size_t index) {
    const ClassShape& shape = Shape(objects_[index].cls);
    const std::size_t first = cells_.size();
    for (const auto& m : shape.members) {
      contextMember_ = m.name;
      const std::size_t at = in_.Offset();
      if (m.type == BinaryType::Primitive && m.primitive == PrimitiveType::Int32) {
        cells_.push_back({in_.I32("an Int32 value"), at});
      } else if (m.type == BinaryType::Primitive) {
        const std::uint8_t b = in_.U8("a Boolean value");
        // Only the two exact values pass; the cell later becomes a bool by comparison with 0.
        if (b > 1) Fail(at, "a Boolean holds 0 or 1, not " + std::to_string(b));
        cells_.push_back({b, at});
      } else {
        cells_.push_back(ReadReferenceValue(m.type == BinaryType::String));
      }
    }
    objects_[index].first = first;
    objects_[index].count = shape.members.size();
  }

  // A member holding a string, object or array: a reference, or for a
  // string the string record in place; library records may come first.
  Cell ReadReferenceValue(bool isString) {
    for (;;) {
      const std::size_t at = in_.Offset();
      const std::uint8_t type = RecordByte("the member's value");
      switch (static_cast<RecordType>(type)) {
        // continue applies to the loop, so after a library record the member's value is still
        // awaited.
        case RecordType::BinaryLibrary: ReadLibrary(at); continue;
        case RecordType::MemberReference: return {ReadIdRef(), at};
        case RecordType::BinaryObjectString:
          // Returning the new string's id makes a string in place look like a reference, so the
          // second pass treats both alike. Where an object is expected, the record falls through
          // to the fault below.
          if (isString) return {ReadString(at), at};
          break;
        case RecordType::ObjectNull:
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple:
          Fail(at, std::string("null; the record always holds ") + (isString ? "a string" : "an object") + " here");
        default: break;
      }
      Fail(at, "a " + RecordTypeName(type) + " record cannot stand as this member's value");
    }
  }

  // Does not look the id up, since the object may come later in the stream; GraphBuilder::Take
  // does that once everything has been read.
  std::int32_t ReadIdRef() {
    const std::size_t at = in_.Offset();
    const std::int32_t id = in_.I32("the referenced id");
    if (id <= 0) Fail(at, "a reference to id " + std::to_string(id) + "; references are positive");
    return id;
  }

  std::int32_t ReadString(std::size_t at) {
    const std::int32_t id = in_.I32("the string id");
    const std::string_view text = in_.Lps("a string value", kMaxSaveStringBytes);
    const std::size_t index = AddObject(ObjectKind::String, ClassId::GameData, id, at);
    // Notes where the text lies instead of copying it. If the reader stands at byte 120 after a
    // text of 5 bytes, first is 115.
    objects_[index].first = in_.Offset() - text.size();
    objects_[index].count = text.size();
    return id;
  }

  void ReadArray(std::size_t at) {
    const std::int32_t id = in_.I32("the array id");
    const std::size_t typeAt = in_.Offset();
    const std::uint8_t arrayType = in_.U8("the array type");
    if (arrayType > 5) Fail(typeAt, "undefined array type " + std::to_string(arrayType));
    if (arrayType != static_cast<std::uint8_t>(ArrayType::Single))
      Fail(typeAt, "array type " + std::to_string(arrayType) + "; the record holds single-dimension arrays only");
    const std::size_t rankAt = in_.Offset();
    const std::int32_t rank = in_.I32("the array rank");
    if (rank != 1) Fail(rankAt, "rank " + std::to_string(rank) + "; the record holds single-dimension arrays only");
    const std::size_t lengthAt = in_.Offset();
    const std::int32_t length = in_.I32("the array length");
    if (length < 0) Fail(lengthAt, "array length " + std::to_string(length));
    const auto n = static_cast<std::size_t>(length);
    if (n > kMaxSaveArrayLength)
      Fail(lengthAt, "array length " + std::to_string(n) + "; the limit is " + std::to_string(kMaxSaveArrayLength));
    // Tested before a slot is stored. One short null record can stand for a great many slots, so
    // the stream's size alone would not bound the cells.
    if (arrayCells_ + n > kMaxSaveArrayCells)
      Fail(lengthAt, "the arrays hold more than " + std::to_string(kMaxSaveArrayCells) + " slots in all");
    arrayCells_ += n;
    const std::size_t itemAt = in_.Offset();
    const std::uint8_t itemType = in_.U8("the item type");
    if (itemType != static_cast<std::uint8_t>(BinaryType::Class))
      Fail(itemAt, "item type " + BinaryTypeName(itemType) + "; the record's arrays hold class instances");
    const std::size_t nameAt = in_.Offset();
    const std::string_view name = in_.Lps("the item class name", kMaxNameBytes);
    const auto cls = FindClass(name);
    if (!cls) Fail(nameAt, "item class " + Quoted(name) + " is not part of the game record");
    const std::size_t libAt = in_.Offset();
    CheckLibrary(libAt, in_.I32("the item library id"));
    const std::size_t index = AddObject(ObjectKind::Array, *cls, id, at);

    const std::size_t first = cells_.size();
    std::size_t filled = 0;
    // Counts slots, not records: a library record fills none, a reference one, a null record as
    // many as it states. An array of length 0 reads no items.
    while (filled < n) {
      const std::size_t slotAt = in_.Offset();
      const std::uint8_t type = RecordByte("an array item");
      std::size_t nulls = 0;
      switch (static_cast<RecordType>(type)) {
        case RecordType::BinaryLibrary: ReadLibrary(slotAt); continue;
        case RecordType::MemberReference:
          cells_.push_back({ReadIdRef(), slotAt});
          ++filled;
          continue;
        case RecordType::ObjectNull: nulls = 1; break;
        case RecordType::ObjectNullMultiple256: nulls = in_.U8("the null count"); break;
        case RecordType::ObjectNullMultiple: {
          const std::int32_t c = in_.I32("the null count");
          // Negative counts become 0 and are refused below together with a stated 0.
          nulls = c > 0 ? static_cast<std::size_t>(c) : 0;
          break;
        }
        default:
          Fail(slotAt, "a " + RecordTypeName(type) + " record cannot stand as an item of array " + std::to_string(id));
      }
      if (nulls == 0) Fail(slotAt, "a run of no empty slots");
      // With 5 slots, 3 of them filled, a run of 2 fits and a run of 4 is refused. filled is below
      // n here, so the subtraction cannot wrap.
      if (nulls > n - filled)
        Fail(slotAt, "a run of " + std::to_string(nulls) + " empty slots passes the end of array " + std::to_string(id) +
                         " (" + std::to_string(n - filled) + " slots left)");
      // Each empty slot gets a cell of its own, so slot i is always at first + i; the whole run
      // shares the offset of its record.
      cells_.insert(cells_.end(), nulls, Cell{0, slotAt});
      filled += nulls;
    }
    objects_[index].first = first;
    objects_[index].count = n;
  }

  mutable ByteReader in_;
  std::int32_t rootId_ = 0;
  std::vector<StreamObject> objects_;
  std::vector<Cell> cells_;
  // Maps an object id to its index in objects_.
  std::unordered_map<std::int32_t, std::size_t> byId_;
  std::unordered_set<std::int32_t> libraries_;
  std::optional<std::int32_t> gameLibrary_;
  std::size_t records_ = 0;
  std::size_t arrayCells_ = 0;
  // Both views point at the names in the shape table, not at text from the stream.
  std::string_view contextClass_;
  std::string_view contextMember_;
  std::int32_t contextId_ = 0;
};

// Where a value sits in the record, kept on the stack while the graph is
// rebuilt and spelled out only for a fault.
struct PathNode {
  // Points into a caller's stack frame, so a node is usable only while that call is running.
  const PathNode* parent;
  std::string_view member;
  // -1 marks a member step; 0 and above is an array slot.
  std::int64_t index = -1;
};

// Works from the root down by calling itself for the parent first. Nodes GameData, m_EpisodeData,
// index 2 and Unlock give "GameData.m_EpisodeData[2].Unlock".
std::string Spell(const PathNode* node) {
  if (!node) return {};
  std::string s = Spell(node->parent);
  if (node->index >= 0) return s + "[" + std::to_string(node->index) + "]";
  if (!s.empty()) s += ".";
  return s + std::string(node->member);
}

// Second pass: rebuilds the record from the root. Each class and array is
// taken by exactly one reference, so the graph is a tree and a rebuilt
// record never holds more objects than the stream has records. The classes'
// members nest only downwards (no class holds its own kind, directly or
// through another), so a reference of the right type can never close a
// cycle and the recursion is at most as deep as the class nesting.
class GraphBuilder {
 public:
  // Keeps references into the parser, which must outlive the builder and have finished Parse.
  // bytes must be the text that was parsed, as string offsets count from its start.
  GraphBuilder(std::string_view bytes, StreamParser& parsed)
      : bytes_(bytes), objects_(parsed.Objects()), cells_(parsed.Cells()), byId_(parsed.ById()) {}

  // The root is not named by a member, so it bypasses Take. Fill marks it used, which makes any
  // later reference back to it a fault.
  template <class T>
  void BuildRoot(std::size_t index, T& out) {
    const PathNode root{nullptr, Class<T>::kName};
    Fill(objects_[index], root, out);
  }

  template <class T>
  void BuildRootArray(std::size_t index, RecordArray<T>& out) {
    const PathNode root{nullptr, "root"};
    FillArray(objects_[index], root, out);
  }

  // Every record must belong to the record reached from the root.
  void CheckAllUsed() const {
    // Meaningful only after the root has been built, since building is what sets the marks. The
    // first leftover in stream order is reported.
    for (const auto& o : objects_)
      if (!o.used)
        throw Fault{o.offset, {}, "object " + std::to_string(o.id) + " (" + KindName(o) +
                                      ") is not part of the record reached from the root"};
  }

 private:
  [[noreturn]] static void Fail(std::size_t offset, const PathNode& path, std::string message) {
    throw Fault{offset, Spell(&path), std::move(message)};
  }

  // Resolves a reference and claims its target in one step: the object must exist, be of the kind
  // and class the member holds and, unless it is a string, not be taken yet.
  StreamObject& Take(const Cell& ref, const PathNode& path, ObjectKind kind, ClassId cls) {
    const auto it = byId_.find(ref.value);
    if (it == byId_.end())
      Fail(ref.offset, path, "refers to object " + std::to_string(ref.value) + ", which the stream does not hold");
    StreamObject& o = objects_[it->second];
    // For strings the class is only a filler, so it is left out of the comparison.
    if (o.kind != kind || (kind != ObjectKind::String && o.cls != cls)) {
      const StreamObject wanted{kind, cls, false, 0, 0, 0, 0};
      Fail(ref.offset, path, "refers to object " + std::to_string(ref.value) + ", " + KindName(o) + "; the member holds " +
                                 KindName(wanted));
    }
    // Repeated strings may share one record, as the usual writers do.
    if (o.used && kind != ObjectKind::String)
      Fail(ref.offset, path, "refers to object " + std::to_string(ref.value) + ", which is already part of the record");
    o.used = true;
    return o;
  }

  template <class T>
  void Fill(StreamObject& o, const PathNode& path, T& out) {
    o.used = true;
    // ReadValues stored the cells in schema order and ForEachField visits in that order, so one
    // counter pairs every cell with its member.
    std::size_t k = o.first;
    ForEachField<T>([&](const auto& field) {
      const PathNode node{&path, field.name};
      Assign(cells_[k++], node, out.*(field.member));
    });
  }

  void Assign(const Cell& c, const PathNode&, std::int32_t& out) { out = c.value; }
  void Assign(const Cell& c, const PathNode&, bool& out) { out = c.value != 0; }

  void Assign(const Cell& c, const PathNode& path, std::string& out) {
    const StreamObject& s = Take(c, path, ObjectKind::String, ClassId::GameData);
    // Counts each use, not each record: a text of 1000 bytes referred to three times adds 3000,
    // because each member receives its own copy.
    textBytes_ += s.count;
    if (textBytes_ > kMaxSaveTextBytes)
      Fail(c.offset, path, "the record's strings come to more than " + std::to_string(kMaxSaveTextBytes) + " bytes");
    out.assign(bytes_.substr(s.first, s.count));
  }

  template <schema::Record U>
  void Assign(const Cell& c, const PathNode& path, U& out) {
    Fill(Take(c, path, ObjectKind::Class, Class<U>::kId), path, out);
  }

  template <class U>
  void Assign(const Cell& c, const PathNode& path, RecordArray<U>& out) {
    FillArray(Take(c, path, ObjectKind::Array, Class<U>::kId), path, out);
  }

  template <class U>
  void FillArray(StreamObject& a, const PathNode& path, RecordArray<U>& out) {
    a.used = true;
    // Emptied first, since resize alone would keep items already there; afterwards every slot
    // starts out empty.
    out.clear();
    out.resize(a.count);
    for (std::size_t i = 0; i < a.count; ++i) {
      const Cell& slot = cells_[a.first + i];
      if (slot.value == 0) continue;
      const PathNode node{&path, {}, static_cast<std::int64_t>(i)};
      StreamObject& item = Take(slot, node, ObjectKind::Class, Class<U>::kId);
      // The slot must hold an item before it can be filled. emplace puts a blank one there and
      // hands it back for Fill to overwrite.
      Fill(item, node, out[i].emplace(Class<U>::Blank()));
    }
  }

  std::string_view bytes_;
  std::vector<StreamObject>& objects_;
  const std::vector<Cell>& cells_;
  const std::unordered_map<std::int32_t, std::size_t>& byId_;
  std::size_t textBytes_ = 0;
};

std::optional<GameData> Decode(std::string_view bytes, SaveReadError* error) {
  // Takes the fault by value so that its texts can be moved into the error. A caller that passes
  // no error object gets just the empty result.
  auto fail = [&](Fault f, bool foreignRoot = false) -> std::optional<GameData> {
    if (error) *error = SaveReadError{foreignRoot, f.offset, std::move(f.path), std::move(f.message)};
    return std::nullopt;
  };
  try {
    if (bytes.size() > kMaxSaveFileBytes)
      return fail({0, {}, "the stream is " + std::to_string(bytes.size()) + " bytes; the limit is " +
                              std::to_string(kMaxSaveFileBytes)});
    StreamParser parser(bytes);
    parser.Parse();
    const auto root = parser.ById().find(parser.RootId());
    if (root == parser.ById().end())
      return fail({1, {}, "the root object " + std::to_string(parser.RootId()) + " is not in the stream"});
    // Parsing is over and objects_ grows no more, so this reference stays valid.
    const StreamObject& top = parser.Objects()[root->second];
    GraphBuilder builder(bytes, parser);
    if (top.kind == ObjectKind::Class && top.cls == ClassId::GameData) {
      GameData record = Class<GameData>::Blank();
      builder.BuildRoot(root->second, record);
      builder.CheckAllUsed();
      return record;
    }
    // Another object at the root: a well-formed stream is still told apart
    // from a broken one.
    schema::WithClass(top.cls, [&](auto tag) {
      using T = typename decltype(tag)::type;
      // The value is built for the checks made along the way and then dropped.
      if (top.kind == ObjectKind::Class) {
        T value = Class<T>::Blank();
        builder.BuildRoot(root->second, value);
      } else if (top.kind == ObjectKind::Array) {
        RecordArray<T> value;
        builder.BuildRootArray(root->second, value);
      } else {
        // A string refers to nothing else, so marking it used is all that is left to do.
        parser.Objects()[root->second].used = true;
      }
    });
    // A fault thrown here or while building leaves by the catch below without the foreign root
    // flag; only a stream that passes every check gets it.
    builder.CheckAllUsed();
    return fail({top.offset, {}, "the root object is " + KindName(top) + ", not a GameData"}, true);
  } catch (const Fault& f) {
    return fail(f);
  }
}

}  // namespace

// Reads like "byte 42, GameData.CurrentLevel: " followed by the message; the path is left out when
// there is none.
std::string SaveReadError::Describe() const {
  std::string s = "byte " + std::to_string(offset);
  if (!path.empty()) s += ", " + path;
  return s + ": " + message;
}

bool WriteSaveStream(const GameData& data, std::string& out, std::string* error) {
  try {
    // A fresh writer for each call, so ids and counts start from their initial values.
    StreamWriter(out).Write(data);
    return true;
  } catch (const LimitExceeded& e) {
    // Drops the part already written, so a refused record leaves no half stream in out.
    out.clear();
    if (error) *error = e.what();
    return false;
  }
}

std::optional<GameData> ReadSaveStream(std::string_view bytes, SaveReadError* error) { return Decode(bytes, error); }

}  // namespace data
