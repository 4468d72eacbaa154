/*
 * Stores the properties of an object as XML and reads them back. Writing builds a tree of nodes
 * through TXmlPropertyWriter and turns it into text in one go; reading parses the bytes into the
 * same kind of tree, in which TXmlPropertyReader looks properties up by name. Values equal to a
 * declared default are left out on writing and filled in on reading, so an object has to name the
 * same default on both sides. Syntax errors come back as a status with a text, while bad values
 * are thrown by the reader and caught in ReadObject.
 */
#include "zl_xmlprops.h"

#include "durable_io.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

namespace zv::xmlprops {

// The QString is kept beside the UTF-8 text of the base class, so the message needs no conversion
// back.
EXmlPropertyError::EXmlPropertyError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

// ---- Writing ----

TXmlPropertyWriter::TXmlPropertyWriter(const QString &className)
{
    m_root.name = className;
    // The root stays at the bottom: endItem and endCollection never pop it, so the stack is not
    // empty at any time.
    m_stack.push_back(&m_root);
}

void TXmlPropertyWriter::writeString(const QString &name, const QString &value)
{
    // readString gives an empty string for an absent property, so nothing is lost.
    if (value.isEmpty())
        return;
    current().children.push_back(TXmlNode{name, {}, value, {}});
}

void TXmlPropertyWriter::writeInteger(const QString &name, int value, std::optional<int> declaredDefault)
{
    // Without a declared default the value is written in any case. With one, both sides must
    // agree: a 4 left out as default 4 would come back as 8 if the reader declared 8.
    if (declaredDefault && *declaredDefault == value)
        return;
    current().children.push_back(TXmlNode{name, {}, QString::number(value), {}});
}

void TXmlPropertyWriter::writeBool(const QString &name, bool value, std::optional<bool> declaredDefault)
{
    if (declaredDefault && *declaredDefault == value)
        return;
    current().children.push_back(
        TXmlNode{name, {}, value ? QStringLiteral("1") : QStringLiteral("0"), {}});
}

void TXmlPropertyWriter::writeStrings(const QString &name, const QStringList &lines)
{
    // Lines carry their index so that empty ones can be left out: "a", "", "b" becomes Count 3
    // with l0 and l2, and readStrings restores the gap. An empty list is still written, with Count
    // 0.
    TXmlNode list{name, {{QStringLiteral("Count"), QString::number(lines.size())}}, {}, {}};
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!lines.at(i).isEmpty())
            list.children.push_back(TXmlNode{QStringLiteral("l%1").arg(i), {}, lines.at(i), {}});
    current().children.push_back(std::move(list));
}

void TXmlPropertyWriter::beginCollection(const QString &name)
{
    current().children.push_back(TXmlNode{name, {}, {}, {}});
    // The address stays valid while the node is open: new children go to the innermost open node,
    // so the container holding this one does not grow until it is closed.
    m_stack.push_back(&current().children.back());
}

void TXmlPropertyWriter::beginItem()
{
    current().children.push_back(TXmlNode{QStringLiteral("o"), {}, {}, {}});
    m_stack.push_back(&current().children.back());
}

void TXmlPropertyWriter::endItem()
{
    // A surplus call is ignored instead of removing the root.
    if (m_stack.size() > 1)
        m_stack.pop_back();
}

void TXmlPropertyWriter::endCollection()
{
    if (m_stack.size() <= 1)
        return;
    // Once popped, the collection is the last child of the current node, provided the begin and
    // end calls were balanced. An item without properties still counts as a child, so a collection
    // of items at their defaults keeps its length.
    m_stack.pop_back();
    // An empty collection leaves no trace.
    if (current().children.back().children.empty())
        current().children.pop_back();
}

namespace {
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&apos;"); break;
        // An XML parser reads CR LF back as a single LF, so this break returns as it was.
        case '\n': out += QLatin1String("\r\n"); break;
        default: out += c;
        }
    }
    return out;
}

// Writes a node and its subtree, two spaces deeper per level and without a break after the last
// tag. A text value stays on the line of its tags, since added white space would become part of
// it.
void writeNode(QString &out, const TXmlNode &node, int depth)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    out += indent + QLatin1Char('<') + node.name;
    for (const auto &attribute : node.attributes)
        out += QLatin1Char(' ') + attribute.first + QLatin1String("=\"") + escaped(attribute.second)
               + QLatin1Char('"');
    if (node.children.empty() && node.text.isEmpty()) {
        out += QLatin1String(" />");
        return;
    }
    out += QLatin1Char('>');
    if (node.children.empty()) {
        out += escaped(node.text) + QLatin1String("</") + node.name + QLatin1Char('>');
        return;
    }
    // A node with children writes no text of its own, which matches dropMixedText on reading.
    for (const TXmlNode &child : node.children) {
        out += QLatin1String("\r\n");
        writeNode(out, child, depth + 1);
    }
    out += QLatin1String("\r\n") + indent + QLatin1String("</") + node.name + QLatin1Char('>');
}
} // namespace

QByteArray WriteObject(const IXmlPersistent &object)
{
    TXmlPropertyWriter writer(object.xmlClassName());
    object.writeProperties(writer);
    // PropFormat "node" tells ReadObject that the properties are child elements and not
    // attributes.
    const TXmlNode data{QStringLiteral("data"),
                        {{QStringLiteral("PropFormat"), QStringLiteral("node")}},
                        {},
                        {writer.element()}};
    QString out;
    writeNode(out, data, 0);
    // No XML declaration is written; without one a parser takes the bytes as UTF-8.
    return out.toUtf8();
}

// Returns an empty string on success and the message for the user otherwise. The bytes are
// complete before the file is touched, so an exception while the properties are collected leaves
// it as it was.
QString SaveToFile(const IXmlPersistent &object, const QString &fileName)
{
    const QByteArray bytes = WriteObject(object);
    QString cause;
    // Both texts go into one arg call, so a "%2" inside the file name is not taken for the place
    // of the cause.
    if (!zv::replaceFileContent(fileName, bytes, &cause))
        return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
            .arg(QDir::toNativeSeparators(fileName), cause);
    return QString();
}

// ---- Reading ----

TXmlPropertyReader::TXmlPropertyReader(const TXmlNode *element, bool attributeFormat)
    : m_element(element)
    , m_attributes(attributeFormat)
{
}

// The first match wins, whatever its letter case. The node belongs to the parsed tree, which has
// to outlive this reader and those made from it.
const TXmlNode *TXmlPropertyReader::child(const QString &name) const
{
    for (const TXmlNode &node : m_element->children)
        if (node.name.compare(name, Qt::CaseInsensitive) == 0)
            return &node;
    return nullptr;
}

// Keeps absent apart from empty: nullopt makes the caller use its default, while an empty value is
// passed on as text, which readInteger and readBool reject.
std::optional<QString> TXmlPropertyReader::simpleValue(const QString &name) const
{
    if (m_attributes) {
        for (const auto &attribute : m_element->attributes)
            if (attribute.first.compare(name, Qt::CaseInsensitive) == 0)
                return attribute.second;
        return std::nullopt;
    }
    if (const TXmlNode *node = child(name))
        return node->text;
    return std::nullopt;
}

QString TXmlPropertyReader::readString(const QString &name) const
{
    return simpleValue(name).value_or(QString());
}

int TXmlPropertyReader::readInteger(const QString &name, int declaredDefault) const
{
    const std::optional<QString> text = simpleValue(name);
    if (!text)
        return declaredDefault;
    bool ok = false;
    // White space around the number is accepted, so " 12 " gives 12; "12x", an empty text or a
    // number beyond the range of int throws.
    const int value = text->trimmed().toInt(&ok, 10);
    if (!ok)
        throw EXmlPropertyError(QStringLiteral("Invalid integer value (%1).").arg(*text));
    return value;
}

bool TXmlPropertyReader::readBool(const QString &name, bool declaredDefault) const
{
    const std::optional<QString> text = simpleValue(name);
    if (!text)
        return declaredDefault;
    // Just the two forms that writeBool produces are accepted; "true" or " 1" throws.
    if (*text == QLatin1String("1"))
        return true;
    if (*text == QLatin1String("0"))
        return false;
    throw EXmlPropertyError(QStringLiteral("Invalid boolean value (%1).").arg(*text));
}

QStringList TXmlPropertyReader::readStrings(const QString &name) const
{
    // Lists are child elements in both formats, so this does not go through simpleValue.
    const TXmlNode *list = child(name);
    if (!list)
        return {};
    int count = 0;
    for (const auto &attribute : list->attributes)
        if (attribute.first.compare(QLatin1String("Count"), Qt::CaseInsensitive) == 0) {
            bool ok = false;
            count = attribute.second.trimmed().toInt(&ok, 10);
            if (!ok || count < 0)
                count = 0;
            break;
        }
    // The cap comes before the allocation, so a huge Count costs no more than kMaxListCount
    // entries. A missing, negative or unreadable Count has left 0 and gives an empty list.
    count = std::min(count, kMaxListCount);
    QStringList lines(count);
    std::vector<bool> seen(size_t(count), false);
    // The first element of a name wins, as everywhere else.
    for (const TXmlNode &node : list->children) {
        if (node.name.size() < 2 || (node.name.at(0) != QLatin1Char('l') && node.name.at(0) != QLatin1Char('L')))
            continue;
        bool ok = false;
        const int index = QStringView(node.name).mid(1).toInt(&ok, 10);
        // The index must be in its plain form: "l1" is taken, "l01" is skipped because 1 prints as
        // "1". With Count 3 the indexes 0 to 2 are valid; indexes not in the elements stay empty
        // lines.
        if (!ok || index < 0 || index >= count || seen[size_t(index)]
            || QString::number(index) != QStringView(node.name).mid(1))
            continue;
        seen[size_t(index)] = true;
        lines[index] = node.text;
    }
    return lines;
}

QList<TXmlPropertyReader> TXmlPropertyReader::readCollection(const QString &name) const
{
    // The item readers point into the same tree and inherit the format. Children not named "o" are
    // passed over, and a missing collection gives an empty list.
    QList<TXmlPropertyReader> items;
    if (const TXmlNode *collection = child(name))
        for (const TXmlNode &node : collection->children)
            if (node.name == QLatin1String("o"))
                items.append(TXmlPropertyReader(&node, m_attributes));
    return items;
}

namespace {
// Builds the element tree; false when the bytes are no well-formed document
// or nest deeper than kMaxDepth.
bool parseDocument(const QByteArray &bytes, TXmlNode &document, QString &error)
{
    QXmlStreamReader xml(bytes);
    // The open elements from the root to the innermost. As in the writer, the pointers hold
    // because just the last one receives children.
    std::vector<TXmlNode *> stack;
    bool haveRoot = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            TXmlNode node;
            node.name = xml.name().toString();
            for (const QXmlStreamAttribute &attribute : xml.attributes())
                node.attributes.append({attribute.qualifiedName().toString(), attribute.value().toString()});
            if (stack.empty()) {
                if (haveRoot) {
                    error = QStringLiteral("mehr als ein Wurzelelement");
                    return false;
                }
                document = std::move(node);
                haveRoot = true;
                stack.push_back(&document);
            } else {
                // The root is level 1, so kMaxDepth levels pass and the next one fails. This also
                // bounds the recursion of dropMixedText.
                if (int(stack.size()) >= kMaxDepth) {
                    error = QStringLiteral("zu tief verschachtelt");
                    return false;
                }
                stack.back()->children.push_back(std::move(node));
                stack.push_back(&stack.back()->children.back());
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            stack.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // The text of one element may arrive in several pieces, so it is added up.
            if (!stack.empty())
                stack.back()->text += xml.text();
            break;
        default:
            break;
        }
    }
    // atEnd() is also true after an error, so the end of the loop does not yet mean success.
    if (xml.hasError()) {
        error = QStringLiteral("Zeile %1, Spalte %2: %3")
                    .arg(xml.lineNumber())
                    .arg(xml.columnNumber())
                    .arg(xml.errorString());
        return false;
    }
    if (!haveRoot) {
        error = QStringLiteral("kein Dokumentelement");
        return false;
    }
    return true;
}

// Text of an element that has children is only the indentation between them.
void dropMixedText(TXmlNode &node)
{
    // An element without children keeps its text even when it is blank, since there it is the
    // value.
    if (!node.children.empty())
        node.text.clear();
    for (TXmlNode &child : node.children)
        dropMixedText(child);
}
} // namespace

TXmlLoadResult ReadObject(IXmlPersistent &object, const QByteArray &bytes)
{
    TXmlNode document;
    QString error;
    if (!parseDocument(bytes, document, error))
        return {TXmlLoadStatus::NotParsed, error};
    dropMixedText(document);

    // Just "attr" selects attributes; a missing or other value, apart from the refused "auto",
    // means child elements. The name of the root element is not checked.
    bool attributeFormat = false;
    for (const auto &attribute : document.attributes)
        if (attribute.first.compare(QLatin1String("PropFormat"), Qt::CaseInsensitive) == 0) {
            const QString format = attribute.second.toLower();
            if (format == QLatin1String("auto"))
                return {TXmlLoadStatus::BadValue, QStringLiteral("Auto PropFormat not allowed here.")};
            attributeFormat = format == QLatin1String("attr");
            break;
        }

    const QString className = object.xmlClassName();
    for (const TXmlNode &node : document.children) {
        if (node.name.compare(className, Qt::CaseInsensitive) != 0)
            continue;
        try {
            // The reader points into the local document, so readProperties must not keep it. What
            // the object took over before a bad value was met stays set; nothing is rolled back.
            object.readProperties(TXmlPropertyReader(&node, attributeFormat));
        } catch (const EXmlPropertyError &e) {
            return {TXmlLoadStatus::BadValue, e.message()};
        }
        return {};
    }
    return {TXmlLoadStatus::NoObject, QStringLiteral("kein Element \"%1\"").arg(className)};
}

TXmlLoadResult LoadFromFile(IXmlPersistent &object, const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {TXmlLoadStatus::NotReadable, file.errorString()};
    // An empty file can be opened and then fails as NotParsed, so NotReadable means that opening
    // itself failed.
    return ReadObject(object, file.readAll());
}

} // namespace zv::xmlprops
