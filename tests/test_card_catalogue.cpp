// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The card catalogue: counts, pages, kinds, the category boundaries and the
// picture names the cards lead to.
#include "assets/asset_names.h"
#include "assets/card_catalogue.h"
#include "assets/item_categories.h"

#include <QTest>

#include <set>

// Builds one catalogue as a const member and checks it from two sides: against numbers and names
// written out by hand, and against the other tables and name functions that must agree with it. Qt
// Test runs the private slots, and a slot with a partner ending in _data is called once for each
// row that partner adds. No slot changes the catalogue, so the slots share it without depending on
// their order. The later slots walk the whole card range, the pack's picture names and the
// category table, so that a change in one of them that the others don't follow shows up here.
class CardCatalogueTest : public QObject {
    Q_OBJECT

    const CardCatalogue catalogue_ = MakeCardCatalogue();

private slots:
    // The counts are written out rather than computed from each other, so a wrong sum in the
    // catalogue can't confirm itself. A start index is one less than the first card of its
    // category: masks start at 40, and the first mask is card 41.
    void countsAndStartIndices()
    {
        const CardCatalogue& c = catalogue_;
        QCOMPARE(c.number_of_cards, 144);
        QCOMPARE(c.cards_per_page, 8);
        QCOMPARE(c.number_of_card_pages, 18);
        QCOMPARE(c.card_catalogue_size, 144);
        // Cards are numbered from 1, so both tables hold one entry more than there are cards,
        // which lets a card number index them directly.
        QCOMPARE(c.card_kind.size(), std::size_t(145));
        QCOMPARE(c.card_item_index.size(), std::size_t(145));
        QCOMPARE(c.hairstyles_start_index, 0);
        QCOMPARE(c.masks_start_index, 40);
        QCOMPARE(c.makeups_start_index, 56);
        QCOMPARE(c.earrings_start_index, 72);
        QCOMPARE(c.necklaces_start_index, 96);
        QCOMPARE(c.dresses_start_index, 112);
        QCOMPARE(c.hats_start_index, 136);
        // The walk takes in entry 0 and entry 144, the full 145. Each entry must equal its own
        // position, which is what lets an item index and a card number stand for each other.
        for (int card = 0; card <= c.card_catalogue_size; ++card)
            QCOMPARE(c.card_item_index[card], card);
    }

    // Pages count from 1, so page p begins at card (p - 1) * 8 + 1; for page 18 that is 17 * 8 + 1
    // = 137.
    void pages()
    {
        QCOMPARE(catalogue_.FirstCardOfPage(1), 1);
        QCOMPARE(catalogue_.FirstCardOfPage(18), 137);
        // The last page is the eight hats, and nothing lies past it.
        for (int card = 137; card <= 144; ++card)
            QCOMPARE(catalogue_.KindOf(card), int(kind_hat));
        // 137 + 8 - 1 = 144: the last page is exactly full, so no page has to cope with empty
        // places at its end.
        QCOMPARE(catalogue_.FirstCardOfPage(18) + catalogue_.cards_per_page - 1, catalogue_.card_catalogue_size);
        // A number outside the catalogue on either side must give -1 instead of reading past the
        // table.
        QCOMPARE(catalogue_.KindOf(145), -1);
        QCOMPARE(catalogue_.KindOf(-1), -1);
    }

    // The outfit card sits in the middle of the hairstyle range, 1 to 40, so a card's kind can't
    // be told from the start indices alone.
    void onlyCard22IsTheOutfit()
    {
        for (int card = 1; card <= catalogue_.card_catalogue_size; ++card) {
            if (card == 22)
                QCOMPARE(catalogue_.KindOf(card), int(kind_outfit));
            else
                QVERIFY2(catalogue_.KindOf(card) != kind_outfit, qPrintable(QString::number(card)));
        }
    }

    // Each category's first and last card, and a few inside.
    void cards_data()
    {
        // The value types in a row must match these columns, and the names and types must match
        // the QFETCH lines in the test itself. Kinds are given as plain numbers, which pins the
        // values of the enum too; they don't rise with the card order, since dresses (14) come
        // before hats (12).
        QTest::addColumn<int>("card");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("card_picture");
        QTest::addColumn<QString>("doll_picture");
        QTest::newRow("first hairstyle") << 1 << 0 << 1 << "hair_001_small"
                                         << "hair_001_big";
        QTest::newRow("hairstyle 7") << 7 << 0 << 7 << "hair_007_small"
                                     << "hair_007_big";
        QTest::newRow("hairstyle 21") << 21 << 0 << 21 << "hair_021_small"
                                      << "hair_021_big";
        // The outfit has a kind of its own, but keeps its hairstyle number and the hair pictures.
        QTest::newRow("outfit card") << 22 << 2 << 22 << "hair_022_small"
                                     << "hair_022_big";
        QTest::newRow("hairstyle 23") << 23 << 0 << 23 << "hair_023_small"
                                      << "hair_023_big";
        QTest::newRow("last hairstyle") << 40 << 0 << 40 << "hair_040_small"
                                        << "hair_040_big";
        QTest::newRow("first mask") << 41 << 4 << 1 << "mask_001_small"
                                    << "mask_001_big";
        QTest::newRow("last mask") << 56 << 4 << 16 << "mask_016_small"
                                   << "mask_016_big";
        QTest::newRow("first make-up") << 57 << 6 << 1 << "makeup_001_small"
                                       << "makeup_001_big";
        QTest::newRow("last make-up") << 72 << 6 << 16 << "makeup_016_small"
                                      << "makeup_016_big";
        QTest::newRow("first earrings") << 73 << 8 << 1 << "earrings_001_small"
                                        << "earrings_001_big";
        QTest::newRow("last earrings") << 96 << 8 << 24 << "earrings_024_small"
                                       << "earrings_024_big";
        QTest::newRow("first necklace") << 97 << 10 << 1 << "necklace_001_small"
                                        << "necklace_001_big";
        // The number counts within the category: card 108 less the necklaces' start index 96 is
        // 12.
        QTest::newRow("necklace 12") << 108 << 10 << 12 << "necklace_012_small"
                                     << "necklace_012_big";
        QTest::newRow("last necklace") << 112 << 10 << 16 << "necklace_016_small"
                                       << "necklace_016_big";
        QTest::newRow("first dress") << 113 << 14 << 1 << "dress_001_small"
                                     << "dress_001_big";
        QTest::newRow("costume, last dress") << 136 << 14 << 24 << "dress_024_small"
                                             << "dress_024_big";
        QTest::newRow("first hat") << 137 << 12 << 1 << "hat_001_small"
                                   << "hat_001_big";
        QTest::newRow("last hat") << 144 << 12 << 8 << "hat_008_small"
                                  << "hat_008_big";
    }
    // One card number is followed through four lookups, so a boundary moved by one shows in the
    // kind or the number, and the picture names show whether the naming follows.
    void cards()
    {
        QFETCH(int, card);
        QFETCH(int, kind);
        QFETCH(int, number);
        QFETCH(QString, card_picture);
        QFETCH(QString, doll_picture);
        QCOMPARE(catalogue_.KindOf(card), kind);
        QCOMPARE(catalogue_.ItemNumberOf(card), number);
        QCOMPARE(QString::fromStdString(CardPictureName(catalogue_, card)), card_picture);
        QCOMPARE(QString::fromStdString(DollPictureName(catalogue_, card)), doll_picture);
    }

    // Numbers are padded with zeros to three digits between family and suffix. Dress 25 lies past
    // the 24 dress cards, so the name must come from the number given, with no check against the
    // cards.
    void itemPictureNames_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("name");
        QTest::newRow("one digit") << "hair" << 7 << "_small"
                                   << "hair_007_small";
        QTest::newRow("two digits") << "necklace" << 12 << "_big"
                                    << "necklace_012_big";
        QTest::newRow("recolourable") << "hair" << 22 << "_big_black"
                                      << "hair_022_big_black";
        QTest::newRow("outfit dress") << "dress" << 25 << "_big"
                                      << "dress_025_big";
    }
    void itemPictureNames()
    {
        QFETCH(QString, family);
        QFETCH(int, number);
        QFETCH(QString, suffix);
        QFETCH(QString, name);
        QCOMPARE(QString::fromStdString(ItemPictureName(family.toStdString(), number, suffix.toStdString())), name);
    }

    // Collects the names the pack must hold, then asks whether each name the catalogue can lead to
    // is among them.
    void everyPackPictureOnce()
    {
        const std::vector<PictureName> all = AllPackPictureNames(catalogue_);
        std::set<std::string> names;
        // The insert reports false for a name already in the set, so a duplicate fails here under
        // its own name.
        for (const PictureName& picture : all)
            QVERIFY2(names.insert(picture.name).second, picture.name.c_str());
        for (const PictureName& fixed : FixedPictureNames())
            QVERIFY2(names.count(fixed.name), fixed.name.c_str());
        for (int card = 1; card <= catalogue_.number_of_cards; ++card) {
            QVERIFY(names.count(CardPictureName(catalogue_, card)));
            QVERIFY(names.count(DollPictureName(catalogue_, card)));
        }
        for (int n = 1; n <= catalogue_.number_of_hairstyles; ++n)
            QVERIFY(names.count(ItemPictureName("hair", n, "_big_black")));
        // A sample written by hand, including dress_025_big, which the walk over the cards above
        // can't reach because no card leads to it.
        for (const char* name : {"hair_022_big", "dress_025_big", "background_start_001", "body_white_full_big",
                                 "doll_001_small", "hand_point", "answer_no_icon_001", "exit_001"})
            QVERIFY2(names.count(name), name);
        // The cards that show the doll come with their dark-skinned twins, the others without.
        int twins = 0;
        // Asking for "_small" as well leaves out the recoloured hair such as hair_022_big_black,
        // which also ends in "_black" but is no card.
        for (const std::string& name : names)
            if (name.ends_with("_black") && name.find("_small") != std::string::npos) {
                // Cutting the six characters of "_black" turns hair_001_small_black back into
                // hair_001_small.
                const std::string card = name.substr(0, name.size() - 6);
                QVERIFY2(CardShowsTheDoll(card) && names.count(card), name.c_str());
                ++twins;
            }
        // The other direction: the loop above finds twins without a card, this one finds cards
        // without a twin.
        for (const std::string& name : names)
            if (CardShowsTheDoll(name))
                QVERIFY2(names.count(DarkSkinCardName(name)), name.c_str());
        // The one added is the bare doll's card, doll_001_small, which belongs to no category: 40
        // + 16 + 16 + 1 = 73.
        QCOMPARE(twins, catalogue_.number_of_hairstyles + catalogue_.number_of_masks + catalogue_.number_of_makeups + 1);
    }

    // The answer rests on the name alone. A twin must give false, or the pack check would ask for
    // a twin of each twin.
    void cardsThatShowTheDoll_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shows");
        QTest::newRow("hairstyle card") << "hair_001_small" << true;
        QTest::newRow("mask card") << "mask_016_small" << true;
        QTest::newRow("make-up card") << "makeup_007_small" << true;
        QTest::newRow("bare doll card") << "doll_001_small" << true;
        QTest::newRow("earrings card") << "earrings_003_small" << false;
        QTest::newRow("necklace card, on a bust") << "necklace_002_small" << false;
        QTest::newRow("hat card") << "hat_008_small" << false;
        QTest::newRow("dress card") << "dress_010_small" << false;
        QTest::newRow("arrow") << "arrow_001_small" << false;
        QTest::newRow("hairstyle on the doll") << "hair_001_big" << false;
        QTest::newRow("a twin is no card of its own") << "hair_001_small_black" << false;
    }
    void cardsThatShowTheDoll()
    {
        QFETCH(QString, name);
        QFETCH(bool, shows);
        QCOMPARE(CardShowsTheDoll(name.toStdString()), shows);
    }

    // Guards the one category table that the catalogue, the saved outfit, the
    // strip and the doll all follow: each row's cards are of its kind, named
    // by its family, and no two rows share a key, a layer or a place in the file.
    void categoryTableAgreesWithTheCatalogue()
    {
        const CardCatalogue& c = catalogue_;
        std::set<std::string> keys;
        std::set<int> orders;
        std::set<DollLayerId> layers;
        int accessories = 0;
        for (const ItemCategory& category : ItemCategories()) {
            // The table holds pointers to the catalogue's members, so first and last are read from
            // the catalogue itself; for masks they come to 40 + 1 = 41 and 40 + 16 = 56.
            const int first = c.*category.start_index + 1;
            const int last = c.*category.start_index + c.*category.count;
            QCOMPARE(FirstCardOfKind(c, category.kind), first);
            // Compares addresses, not contents: the lookup has to return the row in the shared
            // table, not an equal copy.
            QCOMPARE(CategoryOfCard(c, last), &category);
            QCOMPARE(DollPictureName(c, last), ItemPictureName(category.family, c.*category.count, "_big"));
            keys.insert(category.ini_key);
            orders.insert(category.ini_order);
            layers.insert(category.layer);
            accessories += category.accessory ? 1 : 0;
        }
        // A set drops repeats, so a size equal to the number of rows proves that no key is used
        // twice; the layers are checked in the same way.
        QCOMPARE(keys.size(), ItemCategories().size());
        QCOMPARE(layers.size(), ItemCategories().size());
        QCOMPARE(orders, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
        QCOMPARE(accessories, 5);  // all but the hairstyle and the dress
        // The outfit shares the hairstyles' row, so code that goes by category treats card 22 as a
        // hairstyle.
        QCOMPARE(CategoryOfKind(kind_outfit), CategoryOfKind(kind_hairstyle));
        QVERIFY(!CategoryOfCard(c, 145));
    }

    // Guards the hairstyle worn: the start reads the saved card, a tap takes
    // the card's item, the costume and the hair colour clamp the selection;
    // for every hairstyle card (the special outfit's too) all three must
    // name the same hairstyle, or the doll would wear another than its card.
    void hairstyleNumbersAgree()
    {
        const CardCatalogue& c = catalogue_;
        int hairstyles = 0;
        for (int card = 1; card <= c.number_of_cards; ++card) {
            const int kind = c.KindOf(card);
            // Leaving out the outfit's kind here would skip card 22, the one hairstyle card whose
            // kind differs.
            if (kind != kind_hairstyle && kind != kind_outfit)
                continue;
            ++hairstyles;
            const int item = c.card_item_index[std::size_t(card)];
            const int tapped = item - c.hairstyles_start_index;
            // Checked before the comparisons, so that they run on a number already in range, where
            // a clamp has nothing to alter.
            QVERIFY(tapped >= 1 && tapped <= c.number_of_hairstyles);
            QCOMPARE(c.ItemNumberOr1(item, c.hairstyles_start_index, c.number_of_hairstyles), tapped);
            QCOMPARE(ClampedHairstyleNumber(c, item), tapped);
        }
        // Without this count the test would pass even if the kinds were wrong and the loop skipped
        // every card.
        QCOMPARE(hairstyles, c.number_of_hairstyles);
    }
};

// No application object is made, which is enough because these tests handle only tables and
// strings and need neither an event loop nor a window.
QTEST_APPLESS_MAIN(CardCatalogueTest)
#include "test_card_catalogue.moc"
