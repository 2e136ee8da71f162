-- A 1,000,000-row `orders` table for browsing and timing: the same twelve columns,
-- declared types and value ranges as the benchmark database of the Qt comparison
-- (../shared/peers/qt), generated here in SQL so it builds in seconds.
--
--   sqlite3 orders-1m.db < samples/orders-1m.sql      (or scripts/build-samples)
--
-- Every value is a function of the row number: a Lehmer generator
-- (s' = s * 48271 mod 2^31-1) walks along the rows, and each column takes the state
-- times its own multiplier, so the columns do not move in step. The contents are
-- therefore the same on every build. To change the size, edit `rows` in the first
-- CTE of the INSERT below (and user_version at the end).

PRAGMA page_size = 4096;
PRAGMA synchronous = OFF;
PRAGMA temp_store = MEMORY;

BEGIN;

DROP TABLE IF EXISTS orders;
CREATE TABLE orders (
    id        INTEGER PRIMARY KEY,
    customer  TEXT,
    city      TEXT,
    product   TEXT,
    qty       INTEGER,
    price     REAL,
    total     REAL,
    ordered   DATE,
    shipped   INTEGER,
    notes     TEXT,
    discount  REAL,
    status    TEXT
);

-- Vocabularies -------------------------------------------------------------------

-- 90 consonant-vowel syllables; words are one to four of them.
CREATE TEMP TABLE syllable (id INTEGER PRIMARY KEY, t TEXT);
WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 89)
INSERT INTO syllable
SELECT i, substr('bcdfghjklmnprstvwz', 1 + i % 18, 1) || substr('aeiou', 1 + i / 18, 1) FROM k;

CREATE TEMP TABLE word (id INTEGER PRIMARY KEY, w TEXT);
WITH RECURSIVE k(i, s) AS (
    SELECT 0, 7031
    UNION ALL SELECT i + 1, s * 48271 % 2147483647 FROM k WHERE i < 2999)
INSERT INTO word
SELECT i, (SELECT t FROM syllable WHERE id = s % 90)
       || (SELECT t FROM syllable WHERE id = s / 90 % 90)
       || CASE WHEN s / 8100 % 4 >= 1 THEN (SELECT t FROM syllable WHERE id = s / 8100 % 90) ELSE '' END
       || CASE WHEN s / 8100 % 4 >= 3 THEN (SELECT t FROM syllable WHERE id = s / 729000 % 90) ELSE '' END
FROM k;

-- 65,536 customer names: capitalised words cut to 5-30 characters.
CREATE TEMP TABLE customer_name (id INTEGER PRIMARY KEY, t TEXT);
WITH RECURSIVE k(i, s) AS (
    SELECT 0, 99991
    UNION ALL SELECT i + 1, s * 48271 % 2147483647 FROM k WHERE i < 65535),
parts(i, len, full) AS (
    SELECT i, 5 + s % 26,
           (SELECT upper(substr(w, 1, 1)) || substr(w, 2) FROM word WHERE id = s % 3000) || ' ' ||
           (SELECT upper(substr(w, 1, 1)) || substr(w, 2) FROM word WHERE id = s * 16807 % 2147483647 % 3000) || ' ' ||
           (SELECT upper(substr(w, 1, 1)) || substr(w, 2) FROM word WHERE id = s * 69621 % 2147483647 % 3000) || ' ' ||
           (SELECT upper(substr(w, 1, 1)) || substr(w, 2) FROM word WHERE id = s * 39373 % 2147483647 % 3000) || ' ' ||
           (SELECT upper(substr(w, 1, 1)) || substr(w, 2) FROM word WHERE id = s * 40692 % 2147483647 % 3000)
    FROM k)
INSERT INTO customer_name SELECT i, rtrim(substr(full, 1, len)) FROM parts;

-- 400 cities.
CREATE TEMP TABLE city (id INTEGER PRIMARY KEY, t TEXT);
WITH RECURSIVE k(i, s) AS (
    SELECT 0, 424242
    UNION ALL SELECT i + 1, s * 48271 % 2147483647 FROM k WHERE i < 399)
INSERT INTO city
SELECT i, (SELECT upper(substr(w, 1, 1)) || substr(w, 2) FROM word WHERE id = s % 3000)
       || CASE s / 3000 % 12
            WHEN 3 THEN 'ville' WHEN 4 THEN 'burg' WHEN 5 THEN 'ton' WHEN 6 THEN 'field'
            WHEN 7 THEN 'port' WHEN 8 THEN ' City' WHEN 9 THEN ' Springs' WHEN 10 THEN 'ford'
            WHEN 11 THEN 'haven' ELSE '' END
FROM k;

-- 1,500 products: adjective, noun, model code.
CREATE TEMP TABLE adjective (id INTEGER PRIMARY KEY, t TEXT);
INSERT INTO adjective (t) VALUES ('Steel'), ('Oak'), ('Compact'), ('Deluxe'), ('Mini'), ('Pro'),
    ('Eco'), ('Classic'), ('Smart'), ('Ultra'), ('Rugged'), ('Silent'), ('Turbo'), ('Vintage'),
    ('Wireless'), ('Foldable'), ('Magnetic'), ('Organic'), ('Titanium'), ('Basic');
CREATE TEMP TABLE noun (id INTEGER PRIMARY KEY, t TEXT);
INSERT INTO noun (t) VALUES ('Widget'), ('Gadget'), ('Lamp'), ('Chair'), ('Kettle'), ('Drill'),
    ('Backpack'), ('Monitor'), ('Speaker'), ('Bottle'), ('Blender'), ('Router'), ('Keyboard'),
    ('Tent'), ('Jacket'), ('Shelf'), ('Camera'), ('Mug'), ('Fan'), ('Heater'), ('Sander'),
    ('Stool'), ('Clock'), ('Mixer');
CREATE TEMP TABLE product (id INTEGER PRIMARY KEY, t TEXT);
WITH RECURSIVE k(i, s) AS (
    SELECT 0, 1500450271
    UNION ALL SELECT i + 1, s * 48271 % 2147483647 FROM k WHERE i < 1499)
INSERT INTO product
SELECT i, (SELECT t FROM adjective WHERE id = 1 + s % 20) || ' '
       || (SELECT t FROM noun WHERE id = 1 + s / 20 % 24) || ' '
       || substr('ABCDEFGHKMRSTXZ', 1 + s / 480 % 15, 1) || (10 + s / 7200 % 9990)
FROM k;

-- The notes are cut from 4,000 overlapping passages of a 160,000-word text (each
-- passage 90 words, starting 40 words after the previous one), so a note may start
-- anywhere in the text without copying all of it for every row.
CREATE TEMP TABLE text_word (id INTEGER PRIMARY KEY, w TEXT);
WITH RECURSIVE k(i, s) AS (
    SELECT 0, 31337
    UNION ALL SELECT i + 1, s * 48271 % 2147483647 FROM k WHERE i < 159999)
INSERT INTO text_word
SELECT i, (SELECT w FROM word WHERE id = s % 3000)
          || CASE WHEN s / 3000 % 100 < 3 THEN ',' WHEN s / 3000 % 100 < 6 THEN '.'
                  WHEN s / 3000 % 100 < 8 THEN ';' ELSE '' END
FROM k;
CREATE TEMP TABLE passage (id INTEGER PRIMARY KEY, t TEXT);
WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 3999)
INSERT INTO passage
SELECT i, (SELECT group_concat(w, ' ') FROM
              (SELECT w FROM text_word WHERE id BETWEEN i * 40 AND i * 40 + 89 ORDER BY id))
FROM k;

-- The rows ---------------------------------------------------------------------------

WITH RECURSIVE
rows(n) AS (SELECT 1000000),
k(i, s) AS (
    SELECT 1, 20240601
    UNION ALL SELECT i + 1, s * 48271 % 2147483647 FROM k WHERE i < (SELECT n FROM rows)),
r AS (
    SELECT i,
           s % 65536                    AS r_customer,
           s * 16807 % 2147483647 % 400 AS r_city,
           s * 69621 % 2147483647       AS r_product,
           s * 39373 % 2147483647       AS r_qty,
           s * 40692 % 2147483647       AS r_price,
           s * 41358 % 2147483647       AS r_discount,
           s * 44488 % 2147483647       AS r_date,
           s * 45742 % 2147483647       AS r_shipped,
           s * 63245 % 2147483647       AS r_notes,
           s * 28703 % 2147483647       AS r_status
    FROM k),
v AS (
    SELECT i, r_customer, r_city, r_product, r_date, r_shipped, r_notes, r_status,
           1 + r_qty % 50                              AS qty,
           round(0.5 + r_price % 199951 / 100.0, 2)    AS price,
           CASE WHEN r_discount % 9 < 4 THEN 0.0
                ELSE (r_discount % 9 - 3) * 0.05 END   AS discount,
           r_notes % 201                               AS notes_len
    FROM r)
INSERT INTO orders
SELECT i,
       (SELECT t FROM customer_name WHERE id = r_customer),
       (SELECT t FROM city WHERE id = r_city),
       (SELECT t FROM product WHERE id = r_product % 1500),
       qty,
       price,
       round(qty * price * (1.0 - discount), 2),
       date(2457023.5 + r_date % 3653),
       CASE WHEN r_shipped % 100 < 10 THEN NULL WHEN r_shipped % 100 < 70 THEN 1 ELSE 0 END,
       CASE WHEN notes_len = 0 THEN ''
            ELSE (SELECT trim(substr(t, 1 + r_notes / 201 % 256, notes_len)) FROM passage
                  WHERE id = r_notes / 51456 % 4000) END,
       discount,
       CASE r_status % 7 WHEN 0 THEN 'pending' WHEN 1 THEN 'processing' WHEN 2 THEN 'shipped'
            WHEN 3 THEN 'delivered' WHEN 4 THEN 'cancelled' WHEN 5 THEN 'returned'
            ELSE 'on_hold' END
FROM v;

-- Sorting by customer (a title click in the viewer) pages through this index.
CREATE INDEX orders_customer ON orders (customer);

COMMIT;

PRAGMA user_version = 1000000;
