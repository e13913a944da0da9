// One output record in the making, either by a format or list-directed.
#include "records/record.h"

#include "records/fields.h"

namespace records {

namespace {

using Kind = Descriptor::Kind;

void requireMatch(bool itemSuitsField) {
    if (!itemSuitsField) throw std::logic_error("an item does not suit its record format");
}

}  // namespace

/// Blanks of nX that nothing follows do not lengthen a line, unless the line stays open for the
/// next record to go on.
FormattedRecord::~FormattedRecord() {
    advanceToField();
    if (lineStaysOpen_) {
        placeBlanks();
    } else {
        out_ += '\n';
    }
}

void FormattedRecord::placeBlanks() {
    out_.append(blanksToPlace_, ' ');
    blanksToPlace_ = 0;
}

void FormattedRecord::addInteger(long long value) {
    const Descriptor& field = takeField();
    requireMatch(field.kind != Kind::text);
    if (field.kind == Kind::integer || field.kind == Kind::general) {
        appendInteger(out_, value, field.width);
    } else {
        appendReal(out_, static_cast<double>(value), field, leadingDigit_);
    }
}

[[gnu::flatten]] void FormattedRecord::addReal(double value) {
    const Descriptor& field = takeField();
    requireMatch(field.kind != Kind::text && field.kind != Kind::integer);
    appendReal(out_, value, field, leadingDigit_);
}

void FormattedRecord::addText(std::string_view text) {
    const Descriptor& field = takeField();
    requireMatch(field.kind == Kind::text || field.kind == Kind::general);
    appendText(out_, text, field.width);
}

/// Carries out everything up to the next data descriptor; false at the end of the format.
bool FormattedRecord::advanceToField() {
    for (; position_ < format_.size(); ++position_) {
        if (format_[position_].takesItem()) return true;
        apply(format_[position_]);
    }
    return false;
}

void FormattedRecord::apply(const Descriptor& control) {
    switch (control.kind) {
        case Kind::spacing: blanksToPlace_ += control.repeat; break;
        case Kind::literal:
            placeBlanks();
            out_.append(control.literal);
            break;
        case Kind::newLine:
            blanksToPlace_ = 0;
            out_.append(control.repeat, '\n');
            break;
        case Kind::keepLineOpen: lineStaysOpen_ = true; break;
        case Kind::scale: leadingDigit_ = control.repeat == 1; break;
        case Kind::groupStart:
            if (depth_ == 0) reversion_ = position_;
            groups_[depth_++] = {position_, control.repeat};
            break;
        case Kind::groupEnd:
            if (--groups_[depth_ - 1].passesLeft > 0) {
                position_ = groups_[depth_ - 1].start;
            } else {
                --depth_;
            }
            break;
        default: break;
    }
}

const Descriptor& FormattedRecord::takeField() {
    if (!advanceToField()) {
        blanksToPlace_ = 0;
        out_ += '\n';
        position_ = reversion_;
        requireMatch(advanceToField());
    }
    placeBlanks();
    const Descriptor& field = format_[position_];
    if (++fieldUses_ == field.repeat) {
        fieldUses_ = 0;
        ++position_;
    }
    return field;
}

void ListRecord::addInteger(long long value) {
    out_ += ' ';
    appendInteger(out_, value, value > -10'000'000'000 && value < 100'000'000'000 ? 11 : 0);
    afterText_ = false;
}

void ListRecord::addReal(double value) {
    appendExactReal(out_, value);
    afterText_ = false;
}

void ListRecord::addText(std::string_view text) {
    if (!afterText_) out_ += ' ';
    out_.append(text);
    afterText_ = true;
}

}  // namespace records
