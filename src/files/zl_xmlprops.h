#pragma once
// Object properties as XML: the writer and reader of the favourites file and
// of project files. An object lists its published properties, in declaration
// order, to a TXmlPropertyWriter and reads them back from a
// TXmlPropertyReader; the class name is the name of its element under
// <data PropFormat="node">.
//
// Written bytes (the stored format, shared with earlier program generations):
// - UTF-8 without byte-order mark, no declaration, lines ended by CR LF, the
//   closing </data> without a line break after it;
// - two blanks of indent per level; an element holding only text on one
//   line; an element without children as "<Name />" or "<Name Count="0" />";
// - & < > " ' as entities in text and attributes, a line feed in a text as
//   CR LF;
// - empty strings are left out, Booleans are "1"/"0" and are left out when
//   they equal the declared default, integers always written;
// - a string list is <Name Count="n"> with one l<i> element per non-empty line;
// - a collection is <Name> with one <o> element per item, left out when empty.
//
// Reading: names compare without regard to case (the first match wins), the
// item element must be exactly "o"; PropFormat "attr" takes simple values
// from the attributes of the object's element, "auto" is refused, anything
// else means "node". A missing integer or Boolean yields its declared
// default, a missing string the empty string, a missing list an empty list.
// Counts from the file are capped at kMaxListCount.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

namespace zv::xmlprops {

inline constexpr int kMaxListCount = 1000000;
// Deeper element nesting makes the file unreadable (no object nests deeper).
inline constexpr int kMaxDepth = 64;

// A value that the reader cannot take: "Invalid integer value (x).",
// "Invalid boolean value (x)." or "Auto PropFormat not allowed here.".
class EXmlPropertyError : public std::runtime_error
{
public:
    explicit EXmlPropertyError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// One element of a document as the writer builds it and the reader sees it.
struct TXmlNode
{
    QString name;
    QList<QPair<QString, QString>> attributes;
    QString text;
    std::vector<TXmlNode> children;
};

class TXmlPropertyWriter
{
public:
    explicit TXmlPropertyWriter(const QString &className);
    TXmlPropertyWriter(const TXmlPropertyWriter &) = delete;
    TXmlPropertyWriter &operator=(const TXmlPropertyWriter &) = delete;

    void writeString(const QString &name, const QString &value);
    // Left out only when it equals the declared default.
    void writeInteger(const QString &name, int value, std::optional<int> declaredDefault = std::nullopt);
    void writeBool(const QString &name, bool value, std::optional<bool> declaredDefault = std::nullopt);
    void writeStrings(const QString &name, const QStringList &lines);

    // A collection: beginCollection, then per item beginItem ... endItem,
    // then endCollection. Nothing is written when no item was begun.
    void beginCollection(const QString &name);
    void beginItem();
    void endItem();
    void endCollection();

    // The object's element with everything written so far.
    const TXmlNode &element() const { return m_root; }

private:
    TXmlNode &current() { return *m_stack.back(); }
    TXmlNode m_root;
    std::vector<TXmlNode *> m_stack;
};

class TXmlPropertyReader
{
public:
    TXmlPropertyReader(const TXmlNode *element, bool attributeFormat);

    QString readString(const QString &name) const;
    // Throws EXmlPropertyError for a text that is no decimal integer.
    int readInteger(const QString &name, int declaredDefault = 0) const;
    // Throws EXmlPropertyError for a text other than "1" or "0".
    bool readBool(const QString &name, bool declaredDefault = false) const;
    QStringList readStrings(const QString &name) const;
    // One reader per <o> item of the collection, in document order.
    QList<TXmlPropertyReader> readCollection(const QString &name) const;

private:
    const TXmlNode *child(const QString &name) const;
    std::optional<QString> simpleValue(const QString &name) const;
    const TXmlNode *m_element;
    bool m_attributes;
};

// An object that is stored through this mechanism.
class IXmlPersistent
{
public:
    virtual ~IXmlPersistent() = default;
    virtual QString xmlClassName() const = 0;
    virtual void writeProperties(TXmlPropertyWriter &writer) const = 0;
    // Reads into the object; a throw leaves it partly assigned, so callers
    // read into a fresh object and take it over only on success.
    virtual void readProperties(const TXmlPropertyReader &reader) = 0;
};

// The bytes of the stored format for the object.
QByteArray WriteObject(const IXmlPersistent &object);
// Writes the file through a temporary file renamed over it; returns the
// reason in German when it could not be written (the old file is unchanged).
QString SaveToFile(const IXmlPersistent &object, const QString &fileName);

enum class TXmlLoadStatus { Loaded, NotParsed, NoObject, BadValue, NotReadable };
struct TXmlLoadResult
{
    TXmlLoadStatus status = TXmlLoadStatus::Loaded;
    QString error; // the parser's or the value's message, empty when loaded
    bool ok() const { return status == TXmlLoadStatus::Loaded; }
};

// Reads the object's element from the bytes into `object`. With any status
// but Loaded the object may be partly assigned (see IXmlPersistent).
TXmlLoadResult ReadObject(IXmlPersistent &object, const QByteArray &bytes);
TXmlLoadResult LoadFromFile(IXmlPersistent &object, const QString &fileName);

// Reads into a fresh T and moves it into `object` only when everything was
// read: a file that fails assigns nothing.
template <class T>
TXmlLoadResult LoadFromFileInto(T &object, const QString &fileName)
{
    T fresh;
    TXmlLoadResult result = LoadFromFile(fresh, fileName);
    if (result.ok())
        object = std::move(fresh);
    return result;
}

} // namespace zv::xmlprops
