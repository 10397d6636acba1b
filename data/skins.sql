-- The mini clock skins: kind 0 analogue faces, kind 1 digital faces; files under skin\.
INSERT INTO skin (k_id, k_type, k_name, k_file) VALUES (1, 0, '青瓷', 'clock_celadon.bmp');
INSERT INTO skin (k_id, k_type, k_name, k_file) VALUES (2, 0, '墨韵', 'clock_ink.bmp');
INSERT INTO skin (k_id, k_type, k_name, k_file) VALUES (3, 0, '暖阳', 'clock_sun.bmp');
INSERT INTO skin (k_id, k_type, k_name, k_file) VALUES (4, 1, '夜光', 'digital_night.bmp');
INSERT INTO skin (k_id, k_type, k_name, k_file) VALUES (5, 1, '竹青', 'digital_bamboo.bmp');
