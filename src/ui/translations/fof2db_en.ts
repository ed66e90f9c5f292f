<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>DatedPoints</name>
    <message>
        <location filename="../dated_points.cpp" line="19"/>
        <source>дата	UT, ч</source>
        <translation>date	UT, h</translation>
    </message>
    <message>
        <location filename="../dated_points.cpp" line="41"/>
        <source> %1 ч UT</source>
        <translation> %1 h UT</translation>
    </message>
</context>
<context>
    <name>FigureCaption</name>
    <message>
        <location filename="../figure_caption.cpp" line="20"/>
        <source>n = %1</source>
        <translation>n = %1</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="34"/>
        <source>январь</source>
        <translation>January</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="34"/>
        <source>февраль</source>
        <translation>February</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="35"/>
        <source>март</source>
        <translation>March</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="35"/>
        <source>апрель</source>
        <translation>April</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="36"/>
        <source>май</source>
        <translation>May</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="36"/>
        <source>июнь</source>
        <translation>June</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="37"/>
        <source>июль</source>
        <translation>July</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="37"/>
        <source>август</source>
        <translation>August</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="38"/>
        <source>сентябрь</source>
        <translation>September</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="38"/>
        <source>октябрь</source>
        <translation>October</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="39"/>
        <source>ноябрь</source>
        <translation>November</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="39"/>
        <source>декабрь</source>
        <translation>December</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="46"/>
        <source>%1, %2, %3</source>
        <translation>%1, %2, %3</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="47"/>
        <source>все месяцы</source>
        <translation>all months</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="48"/>
        <source>LT %1</source>
        <translation>LT %1</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="49"/>
        <source>все часы</source>
        <translation>all hours</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="56"/>
        <source>%1 по %2</source>
        <translation>%1 against %2</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="63"/>
        <source>%1° %2, %3° %4</source>
        <translation>%1° %2, %3° %4</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="65"/>
        <source>ю. ш.</source>
        <translation>S</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="66"/>
        <source>с. ш.</source>
        <translation>N</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="68"/>
        <source>з. д.</source>
        <translation>W</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="69"/>
        <source>в. д.</source>
        <translation>E</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="77"/>
        <source>годы %1–%2</source>
        <translation>years %1–%2</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="79"/>
        <source>Ap ≤ %1</source>
        <translation>Ap ≤ %1</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="81"/>
        <source>Ap ≥ %1</source>
        <translation>Ap ≥ %1</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="83"/>
        <source>Ap накануне ≤ %1</source>
        <translation>Ap of the day before ≤ %1</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="85"/>
        <source>рост цикла</source>
        <translation>rising cycle</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="86"/>
        <source>спад цикла</source>
        <translation>falling cycle</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="88"/>
        <source>медианы по годам</source>
        <translation>yearly medians</translation>
    </message>
    <message>
        <location filename="../figure_caption.cpp" line="90"/>
        <source>без дней вспышек</source>
        <translation>without burst days</translation>
    </message>
</context>
<context>
    <name>QuantityText</name>
    <message>
        <location filename="../quantity_text.cpp" line="35"/>
        <source>см⁻³</source>
        <translation>cm⁻³</translation>
    </message>
    <message>
        <location filename="../quantity_text.cpp" line="32"/>
        <location filename="../quantity_text.cpp" line="42"/>
        <source>МГц</source>
        <translation>MHz</translation>
    </message>
    <message>
        <location filename="../quantity_text.cpp" line="30"/>
        <source>км</source>
        <translation>km</translation>
    </message>
    <message>
        <location filename="../quantity_text.cpp" line="48"/>
        <source>M(3000)F2 − модель</source>
        <translation>M(3000)F2 − model</translation>
    </message>
    <message>
        <location filename="../quantity_text.cpp" line="50"/>
        <source>hmF2 − модель, км</source>
        <translation>hmF2 − model, km</translation>
    </message>
    <message>
        <location filename="../quantity_text.cpp" line="56"/>
        <source>foF2 − модель, МГц</source>
        <translation>foF2 − model, MHz</translation>
    </message>
    <message>
        <location filename="../quantity_text.cpp" line="57"/>
        <source>foF2/модель − 1, %</source>
        <translation>foF2/model − 1, %</translation>
    </message>
</context>
<context>
    <name>TAnalysisWindow</name>
    <message>
        <location filename="../analysis_window.cpp" line="95"/>
        <source>Анализ регрессии</source>
        <translation>Regression analysis</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="103"/>
        <source>годы</source>
        <translation>years</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="110"/>
        <source>Ap накануне ≤</source>
        <translation>previous day&apos;s Ap ≤</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="113"/>
        <source>линейная</source>
        <translation>linear</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="113"/>
        <source>квадратичная</source>
        <translation>quadratic</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="113"/>
        <location filename="../analysis_window.cpp" line="361"/>
        <source>с гистерезисом цикла</source>
        <translation>with the cycle&apos;s hysteresis</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="114"/>
        <source>С гистерезисом: y = a + b·x + c·s, s = +1 на росте цикла и −1 на спаде</source>
        <translation>With hysteresis: y = a + b·x + c·s, s = +1 on the cycle&apos;s rise and −1 on its fall</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="116"/>
        <source>y: как в главном окне</source>
        <translation>y: as in the main window</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="116"/>
        <source>y: foF2 − модель</source>
        <translation>y: foF2 − model</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="116"/>
        <source>y: foF2/модель − 1</source>
        <translation>y: foF2/model − 1</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="117"/>
        <source>Отклонение от эталонной модели (карты URSI) для каждого дня пары</source>
        <translation>Departure from the reference model (URSI maps) on each pair&apos;s day</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="118"/>
        <source>медиана по годам</source>
        <translation>median by year</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="121"/>
        <source>совместно с потоком</source>
        <translation>jointly with the flux</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="121"/>
        <source>остатки в два шага</source>
        <translation>residuals in two steps</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="121"/>
        <source>Тейл–Сен по годовым медианам</source>
        <translation>Theil–Sen of the yearly medians</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="123"/>
        <source>все фазы цикла</source>
        <translation>all phases of the cycle</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="123"/>
        <source>рост цикла</source>
        <translation>rising cycle</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="123"/>
        <source>спад цикла</source>
        <translation>falling cycle</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="124"/>
        <source>Фаза по 13-месячному среднему индекса: рост, где оно через 3 месяца больше, чем за 3 месяца до</source>
        <translation>The phase by the index&apos;s 13-month mean: rising where it is larger 3 months after than 3 months before</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="138"/>
        <source>Сохранить рисунок…</source>
        <translation>Save figure…</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="224"/>
        <source>«Ap накануне ≤»</source>
        <translation>“previous day&apos;s Ap ≤”</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="225"/>
        <source>«годы»</source>
        <translation>“years”</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="230"/>
        <source>Тренд Тейла–Сена — тренд одной станции по её годовым медианам: без полосы широт и без медианы по годам</source>
        <translation>The Theil–Sen trend is one station&apos;s trend from its yearly medians: not with a latitude band nor with the yearly median</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="232"/>
        <source>Гистерезис цикла — модель одной станции по её дням: без полосы широт и без медианы по годам</source>
        <translation>The cycle&apos;s hysteresis is one station&apos;s model of its days: not with a latitude band nor with the yearly median</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="263"/>
        <source>± — одна стандартная ошибка, [ ] — 95 % доверительный интервал</source>
        <translation>± is one standard error, [ ] the 95 % confidence interval</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="279"/>
        <source>гистерезис: c = %1 [%2; %3] (CR2 по годам, лет %4), рост %5 пар, спад %6 пар
</source>
        <translation>hysteresis: c = %1 [%2; %3] (CR2 by year, %4 years), rise %5 pairs, fall %6 pairs
</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="289"/>
        <source>тренд Тейла–Сена = %1 за десятилетие [%2; %3], лет %4 (%5–%6)
</source>
        <translation>Theil–Sen trend = %1 per decade [%2; %3], %4 years (%5–%6)
</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="296"/>
        <source>Манн–Кендалл: τ = %1, S = %2, z = %3, p = %4 (Хамед–Рао, лагов %5)
</source>
        <translation>Mann–Kendall: τ = %1, S = %2, z = %3, p = %4 (Hamed–Rao, %5 lags)
</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="310"/>
        <source>тренд Тейла–Сена</source>
        <translation>Theil–Sen trend</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="316"/>
        <source>тренд остатков</source>
        <translation>residual trend</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="343"/>
        <source>остатки: %1</source>
        <translation>residuals: %1</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="359"/>
        <source>с параболой</source>
        <translation>with the parabola</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="137"/>
        <source>Сохранить числа…</source>
        <translation>Save numbers…</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="144"/>
        <source>Год</source>
        <translation>Year</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="169"/>
        <source>Сохранить числа</source>
        <translation>Save numbers</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="316"/>
        <source>тренд (совместно с потоком)</source>
        <translation>trend (jointly with the flux)</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="324"/>
        <source>CR2 по солнечным циклам, циклов %1</source>
        <translation>CR2 by solar cycle, %1 cycles</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="325"/>
        <source>дикий бутстреп по годам, лет %1</source>
        <translation>wild bootstrap by year, %1 years</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="245"/>
        <source>, с.е.п.</source>
        <translation>, sfu</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="247"/>
        <source>Остаток, %1</source>
        <translation>Residual, %1</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="254"/>
        <source>модель: карты %1 за месяц, IG12 по записи потока
</source>
        <translation>model: %1 maps of the month, IG12 from the flux record
</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="266"/>
        <source>наклон</source>
        <translation>slope</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="268"/>
        <source>свободный член</source>
        <translation>intercept</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="260"/>
        <location filename="../analysis_window.cpp" line="275"/>
        <source>парабола</source>
        <translation>quadratic</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="53"/>
        <source>меньше 22 лет: тренд короче двух солнечных циклов</source>
        <translation>fewer than 22 years: the trend is shorter than two solar cycles</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="55"/>
        <source>меньше 12 лет: тренд мало что покажет</source>
        <translation>fewer than 12 years: little power</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="57"/>
        <source>меньше 3 солнечных циклов: изменчивость от цикла к циклу не учтена</source>
        <translation>fewer than 3 solar cycles: cycle-to-cycle variation not allowed for</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="251"/>
        <source>измерения</source>
        <translation>data</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="258"/>
        <source>регрессия</source>
        <translation>fit</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="258"/>
        <source>95 % доверительная полоса линии</source>
        <translation>95 % confidence band of the line</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="306"/>
        <source>остатки</source>
        <translation>residuals</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="317"/>
        <source>95 % доверительная полоса тренда</source>
        <translation>95 % confidence band of the trend</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="119"/>
        <location filename="../analysis_window.cpp" line="318"/>
        <source>тренд</source>
        <translation>trend</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="319"/>
        <source>за десятилетие</source>
        <translation>per decade</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="326"/>
        <source>устойчивый 95 % интервал (%1): [%2; %3], ρ₁ = %4, n_eff = %5
</source>
        <translation>robust 95 % interval (%1): [%2; %3], ρ₁ = %4, n_eff = %5
</translation>
    </message>
    <message>
        <location filename="../analysis_window.cpp" line="333"/>
        <source>предупреждение: %1
</source>
        <translation>warning: %1
</translation>
    </message>
</context>
<context>
    <name>TAtlasWindow</name>
    <message>
        <location filename="../atlas_window.cpp" line="15"/>
        <source>Атлас трендов</source>
        <translation>Trend atlas</translation>
    </message>
    <message>
        <location filename="../atlas_window.cpp" line="42"/>
        <source>Средний тренд станций: %1</source>
        <translation>Mean trend of the stations: %1</translation>
    </message>
    <message>
        <location filename="../atlas_window.cpp" line="45"/>
        <source>Атлас трендов, %1; обведены клетки, значимые после FDR, q = %2</source>
        <translation>Trend atlas, %1; outlined: the cells significant after FDR, q = %2</translation>
    </message>
    <message>
        <location filename="../atlas_window.cpp" line="46"/>
        <source>Тренд, %1 за десятилетие</source>
        <translation>Trend, %1 per decade</translation>
    </message>
    <message>
        <location filename="../atlas_window.cpp" line="69"/>
        <source>Станции-клетки: %1, p &lt; 0.05: %2, после FDR (q = %3): %4. Средние по клеткам: %5, p &lt; 0.05: %6, после FDR: %7. Отрицательных трендов %8 из %9 (%10 %, 95 %: %11–%12 %).</source>
        <translation>Station-cells: %1, p &lt; 0.05: %2, after FDR (q = %3): %4. Cell means: %5, p &lt; 0.05: %6, after FDR: %7. Negative trends %8 of %9 (%10 %, 95 %: %11–%12 %).</translation>
    </message>
    <message>
        <location filename="../atlas_window.cpp" line="99"/>
        <source>месяц %1, LT %2</source>
        <translation>month %1, LT %2</translation>
    </message>
    <message>
        <location filename="../atlas_window.cpp" line="101"/>
        <source>: ни у одной станции нет тренда</source>
        <translation>: no station has a trend</translation>
    </message>
    <message>
        <location filename="../atlas_window.cpp" line="103"/>
        <source>: %1 %2 за десятилетие, 95 %: [%3, %4], p = %5, станций %6%7</source>
        <translation>: %1 %2 per decade, 95 %: [%3, %4], p = %5, stations %6%7</translation>
    </message>
    <message>
        <location filename="../atlas_window.cpp" line="110"/>
        <source>, значим после FDR</source>
        <translation>, significant after FDR</translation>
    </message>
</context>
<context>
    <name>TChart</name>
    <message>
        <location filename="../chart.cpp" line="262"/>
        <location filename="../chart.cpp" line="280"/>
        <source>Минимум оси не может быть больше максимума</source>
        <translation>The axis minimum cannot be above its maximum</translation>
    </message>
    <message>
        <location filename="../chart.cpp" line="271"/>
        <source>Максимум оси не может быть меньше минимума</source>
        <translation>The axis maximum cannot be below its minimum</translation>
    </message>
    <message>
        <location filename="../chart.cpp" line="443"/>
        <source># ряд %1	%2	%3
</source>
        <translation># series %1	%2	%3
</translation>
    </message>
    <message>
        <location filename="../chart.cpp" line="454"/>
        <source>Сохранить рисунок…</source>
        <translation>Save figure…</translation>
    </message>
    <message>
        <location filename="../chart.cpp" line="458"/>
        <source>Копировать данные</source>
        <translation>Copy data</translation>
    </message>
</context>
<context>
    <name>TEpochWindow</name>
    <message>
        <location filename="../epoch_window.cpp" line="14"/>
        <location filename="../epoch_window.cpp" line="48"/>
        <source>Наложенные эпохи бурь</source>
        <translation>Superposed epochs of storms</translation>
    </message>
    <message>
        <location filename="../epoch_window.cpp" line="27"/>
        <source>начало бури: Ap ≥</source>
        <translation>storm onset: Ap ≥</translation>
    </message>
    <message>
        <location filename="../epoch_window.cpp" line="27"/>
        <source>суток до</source>
        <translation>days before</translation>
    </message>
    <message>
        <location filename="../epoch_window.cpp" line="27"/>
        <source>суток после</source>
        <translation>days after</translation>
    </message>
    <message>
        <location filename="../epoch_window.cpp" line="34"/>
        <source>Сутки от начала бури (00 UT дня начала)</source>
        <translation>Days from the storm onset (00 UT of the onset day)</translation>
    </message>
    <message>
        <location filename="../epoch_window.cpp" line="35"/>
        <source>отклонение foF2 от медианы, %</source>
        <translation>departure of foF2 from the median, %</translation>
    </message>
    <message>
        <location filename="../epoch_window.cpp" line="70"/>
        <source>квартили</source>
        <translation>quartiles</translation>
    </message>
    <message>
        <location filename="../epoch_window.cpp" line="74"/>
        <source>медиана</source>
        <translation>median</translation>
    </message>
    <message>
        <location filename="../epoch_window.cpp" line="78"/>
        <source>среднее</source>
        <translation>mean</translation>
    </message>
    <message>
        <location filename="../epoch_window.cpp" line="79"/>
        <source>Наложенные эпохи бурь: %1, событий %2</source>
        <translation>Superposed epochs of storms: %1, %2 events</translation>
    </message>
    <message>
        <location filename="../epoch_window.cpp" line="81"/>
        <source>наложенные эпохи %1 бурь с Ap ≥ %2: отклонение foF2 от скользящей медианы 27 суток</source>
        <translation>superposed epochs of %1 storms of Ap ≥ %2: the departure of foF2 from its 27-day running median</translation>
    </message>
</context>
<context>
    <name>TFigureDialog</name>
    <message>
        <location filename="../figure.cpp" line="268"/>
        <source>Сохранить рисунок</source>
        <translation>Save figure</translation>
    </message>
    <message>
        <location filename="../figure.cpp" line="270"/>
        <source>Обзор…</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <location filename="../figure.cpp" line="274"/>
        <source>пикселей</source>
        <translation>pixels</translation>
    </message>
    <message>
        <location filename="../figure.cpp" line="274"/>
        <source>мм</source>
        <translation>mm</translation>
    </message>
    <message>
        <location filename="../figure.cpp" line="286"/>
        <source> точек на дюйм</source>
        <translation> dots per inch</translation>
    </message>
    <message>
        <location filename="../figure.cpp" line="331"/>
        <source>Файл:</source>
        <translation>File:</translation>
    </message>
    <message>
        <location filename="../figure.cpp" line="332"/>
        <source>Формат:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <location filename="../figure.cpp" line="333"/>
        <source>Размер:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <location filename="../figure.cpp" line="334"/>
        <source>Разрешение:</source>
        <translation>Resolution:</translation>
    </message>
    <message>
        <location filename="../figure.cpp" line="335"/>
        <source>без заголовка</source>
        <translation>no caption</translation>
    </message>
    <message>
        <location filename="../figure.cpp" line="336"/>
        <source>Без строки над рисунком: станция, месяц, час, величина, индекс, фильтры и n</source>
        <translation>Without the line above the figure: station, month, hour, quantity, index, filters and n</translation>
    </message>
    <message>
        <location filename="../figure.cpp" line="359"/>
        <source>рисунок</source>
        <translation>figure</translation>
    </message>
    <message>
        <location filename="../figure.cpp" line="422"/>
        <source>Сохранить рисунок…</source>
        <translation>Save figure…</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <location filename="../Unit1.cpp" line="225"/>
        <source>База данных fof2</source>
        <translation>fof2 database</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="242"/>
        <source>Фильтр</source>
        <translation>Filter</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="245"/>
        <source>месяцы</source>
        <translation>months</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="247"/>
        <location filename="../Unit1.cpp" line="251"/>
        <source>Все</source>
        <translation>All</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="249"/>
        <source>время</source>
        <translation>time</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="253"/>
        <source>широта</source>
        <translation>latitude</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="254"/>
        <source>Шаг</source>
        <translation>Step</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="271"/>
        <source>foF2 минус модель (карты URSI) того же дня, МГц</source>
        <translation>foF2 minus the model (URSI maps) of the same day, MHz</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="272"/>
        <source>foF2, делённое на модель (карты URSI), минус 1, в процентах</source>
        <translation>foF2 divided by the model (URSI maps), minus 1, in per cent</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="279"/>
        <source>Характеристика графиков, регрессии и таблиц: foF2 или другая, которую держит станция; hmF2-m3000 — hmF2 из M(3000)F2 по формуле, выбранной в меню «hmF2 из M(3000)F2»</source>
        <translation>The characteristic of the charts, the fit and the tables: foF2 or another the station holds; hmF2-m3000 is hmF2 from M(3000)F2 by the formula chosen in the menu “hmF2 from M(3000)F2”</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="285"/>
        <source>Индекс солнечной активности для регрессии: F10.7, его 81-дневное среднее F10.7A, P = (F10.7 + F10.7A) / 2, поток 30 см F30 или индекс Mg II и их 81-дневные средние (из записей f30.bin и mgii.bin базы)</source>
        <translation>The solar activity index of the fit: F10.7, its 81-day mean F10.7A, P = (F10.7 + F10.7A) / 2, the 30 cm flux F30 or the Mg II index and their 81-day means (from the database&apos;s records f30.bin and mgii.bin)</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="293"/>
        <source>измерения</source>
        <translation>data</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="294"/>
        <source>регрессия</source>
        <translation>regression</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="298"/>
        <source>F10.7 дней выборки</source>
        <translation>F10.7 of the days taken</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="305"/>
        <source>Год</source>
        <translation>Year</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="305"/>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="307"/>
        <source>foF2, МГц</source>
        <translation>foF2, MHz</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="308"/>
        <source>F10.7, с.е.п.</source>
        <translation>F10.7, sfu</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="315"/>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="319"/>
        <source>Просмотр</source>
        <translation>View</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="320"/>
        <source>Сохранить в файле</source>
        <translation>Save to file</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="321"/>
        <source>Регрессия по месяцам и местному времени</source>
        <translation>Regression by month and local time</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="322"/>
        <source>Регрессия по всем станциям по широте</source>
        <translation>Regression over all stations by latitude</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="323"/>
        <source>Распределение  количества станций по широте</source>
        <translation>Distribution of the number of stations by latitude</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="325"/>
        <source>Открыть базу…</source>
        <translation>Open database…</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="327"/>
        <source>Новая база…</source>
        <translation>New database…</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="329"/>
        <source>Создать демонстрационную базу…</source>
        <translation>Create demonstration database…</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="331"/>
        <source>Импорт станции…</source>
        <translation>Import station…</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="333"/>
        <source>Импорт индексов…</source>
        <translation>Import indices…</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="335"/>
        <source>Анализ регрессии…</source>
        <translation>Regression analysis…</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="337"/>
        <source>Найти станцию…</source>
        <translation>Find station…</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="339"/>
        <source>Карта станций…</source>
        <translation>Station map…</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="340"/>
        <source>Атлас трендов…</source>
        <translation>Trend atlas…</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="341"/>
        <source>Наложенные эпохи бурь…</source>
        <translation>Superposed epochs of storms…</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="342"/>
        <source>Модель…</source>
        <translation>Model…</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="343"/>
        <source>Модель на графике foF2</source>
        <translation>Model on the foF2 chart</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="345"/>
        <source>hmF2 из M(3000)F2</source>
        <translation>hmF2 from M(3000)F2</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="347"/>
        <source>по Шимадзаки (1955): 1490/M − 176</source>
        <translation>Shimazaki (1955): 1490/M − 176</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="348"/>
        <source>по Билице и др. (1979): поправка ΔM по foF2/foE</source>
        <translation>Bilitza et al. (1979): ΔM from foF2/foE</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="349"/>
        <source>по Дудени (1983): поправка ΔM по foF2/foE</source>
        <translation>Dudeney (1983): ΔM from foF2/foE</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="357"/>
        <source>foE модели, где нет измеренной</source>
        <translation>The model&apos;s foE where none was measured</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="360"/>
        <source>Язык окна: English</source>
        <translation>Window language: Russian</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="364"/>
        <source>Команды — в меню правой кнопки мыши над группой «Фильтр»</source>
        <translation>Commands are in the right-button menu over the “Filter” group</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="384"/>
        <source>модель: foF2 = %1 МГц</source>
        <translation>model: foF2 = %1 MHz</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="385"/>
        <source>: foF2 = %1 МГц</source>
        <translation>: foF2 = %1 MHz</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="388"/>
        <source>: F10.7 = %1 с.е.п.</source>
        <translation>: F10.7 = %1 sfu</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="391"/>
        <source>от %1°: станций %2</source>
        <translation>from %1°: %2 stations</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="394"/>
        <source>%1 = %2%3, %4 = %5 %6</source>
        <translation>%1 = %2%3, %4 = %5 %6</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="395"/>
        <source> с.е.п.</source>
        <translation> sfu</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="405"/>
        <source># линия регрессии	%1	%2
</source>
        <translation># regression line	%1	%2
</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="414"/>
        <source>	дата	F10.7, с.е.п.
</source>
        <translation>	date	F10.7, sfu
</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="470"/>
        <source>Открыть базу: рабочая папка с coord.txt</source>
        <translation>Open database: the working folder with coord.txt</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="476"/>
        <source>Папка для новой базы</source>
        <translation>Folder for the new database</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="481"/>
        <source>Папка для демонстрационной базы</source>
        <translation>Folder for the demonstration database</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="501"/>
        <source>Таблицы индексов F10.7 и Ap</source>
        <translation>Tables of the F10.7 and Ap indices</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="502"/>
        <source>Таблицы индексов (*.txt *.csv *.dat *.gz);;Все файлы (*)</source>
        <translation>Index tables (*.txt *.csv *.dat *.gz);;All files (*)</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="515"/>
        <source>Сохранить журнал…</source>
        <translation>Save log…</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="517"/>
        <source>Сохранить журнал</source>
        <translation>Save log</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="517"/>
        <source>Текст (*.txt)</source>
        <translation>Text (*.txt)</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="595"/>
        <source>В папке «%1» нет базы данных (каталога станций coord.txt). Откройте базу командой «Открыть базу…» (Ctrl+O) или создайте демонстрационную командой «Создать демонстрационную базу…» (Ctrl+D); команды — в меню правой кнопки мыши над группой «Фильтр».</source>
        <translation>The folder “%1” holds no database (no station catalogue coord.txt). Open a database with “Open database…” (Ctrl+O) or create the demonstration one with “Create demonstration database…” (Ctrl+D); the commands are in the right-button menu over the “Filter” group.</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="623"/>
        <source>Станция по умолчанию (номер %1) в каталоге отсутствует: выберите станцию в списке</source>
        <translation>The default station (number %1) is not in the catalogue: choose a station in the list</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="656"/>
        <source>Не удалось перейти в папку «%1»: %2</source>
        <translation>Could not change to the folder “%1”: %2</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="672"/>
        <source>База данных fof2 — %1</source>
        <translation>fof2 database — %1</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="699"/>
        <source>Новая база: рабочая папка %1, станции %2; станции добавляет «Импорт станции…»</source>
        <translation>New database: working folder %1, stations %2; “Import station…” adds stations</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="789"/>
        <source>Тренды станций</source>
        <translation>Station trends</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="823"/>
        <source>%1 по %2</source>
        <translation>%1 against %2</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="1045"/>
        <source>Не выбран месяц</source>
        <translation>No month is chosen</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="1047"/>
        <source>Не выбрано местное время</source>
        <translation>No local time is chosen</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="1086"/>
        <source>модель URSI</source>
        <translation>URSI model</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="1110"/>
        <source>, с.е.п.</source>
        <translation>, sfu</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="1138"/>
        <source>Регрессия по полосе выполнена, но данные выбранной станции не загружены снова: %1</source>
        <translation>The band regression was made, but the chosen station’s data were not loaded again: %1</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="1173"/>
        <source>Карта построена для станции %1, которой в каталоге на прежнем месте больше нет</source>
        <translation>The map was made for station %1, which is no longer at its place in the catalogue</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="1204"/>
        <source>Записано строк %1 в %2</source>
        <translation>%1 lines written to %2</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="1219"/>
        <source>Распределение количества станций по широте</source>
        <translation>Distribution of the number of stations by latitude</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="1221"/>
        <source>Число станций по полосам широт шага %1°, всего %2</source>
        <translation>Stations per latitude band of %1°, %2 in all</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="1222"/>
        <source>Широта, °</source>
        <translation>Latitude, °</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="1223"/>
        <source>Число станций</source>
        <translation>Number of stations</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="1240"/>
        <source>станций в полосе</source>
        <translation>stations in the band</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="1302"/>
        <source>выберите год, который покрывает запись потока</source>
        <translation>choose a year that the flux record covers</translation>
    </message>
    <message>
        <location filename="../Unit1.cpp" line="1321"/>
        <source>полоса широт %1°</source>
        <translation>latitude band %1°</translation>
    </message>
</context>
<context>
    <name>TImportDialog</name>
    <message>
        <location filename="../import_dialog.cpp" line="22"/>
        <source>Импорт станции</source>
        <translation>Station import</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="25"/>
        <source>Добавить файлы…</source>
        <translation>Add files…</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="28"/>
        <source>Файлы станции</source>
        <translation>Station files</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="28"/>
        <source>Файлы архивов (*.csv *.txt *.gz *.[0-9][0-9]);;Все файлы (*)</source>
        <translation>Archive files (*.csv *.txt *.gz *.[0-9][0-9]);;All files (*)</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="34"/>
        <source>Файлы:</source>
        <translation>Files:</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="39"/>
        <source>по содержимому</source>
        <translation>by content</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="39"/>
        <source>ASWFC (годовые файлы)</source>
        <translation>ASWFC (yearly files)</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="39"/>
        <source>CSV (отметки времени)</source>
        <translation>CSV (time stamps)</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="40"/>
        <source>URSI IIWG (станция-месяц)</source>
        <translation>URSI IIWG (station-month)</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="40"/>
        <source>SAO-XML</source>
        <translation>SAO-XML</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="40"/>
        <source>SAO 4 (записи ионограмм)</source>
        <translation>SAO 4 (ionogram records)</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="41"/>
        <source>NICT (японское время)</source>
        <translation>NICT (Japanese Standard Time)</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="42"/>
        <source>Формат:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="45"/>
        <source>по заголовку (foF2)</source>
        <translation>by the header (foF2)</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="46"/>
        <source>Столбец значения foF2 в списке, считая отметку времени первым</source>
        <translation>The column of the foF2 value in the listing, the time stamp being the first</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="47"/>
        <source>Столбец списка:</source>
        <translation>Listing column:</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="51"/>
        <source>Только измерения с оценкой достоверности CS не ниже этой (999 — ручная обработка — всегда)</source>
        <translation>Only soundings with a confidence score CS not below this (999, manual scaling, always)</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="52"/>
        <source>Наименьший CS:</source>
        <translation>Least CS:</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="111"/>
        <source>%1, широта %2°, долгота %3°</source>
        <translation>%1, latitude %2°, longitude %3°</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="115"/>
        <source>Станция по строке Location файла: %1 %2; проверьте перед импортом</source>
        <translation>Station from the file&apos;s Location line: %1 %2; check it before the import</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="117"/>
        <source>Файлы ASWFC станции %1 (%2); в каталоге у этого места станция %3: проверьте перед импортом</source>
        <translation>ASWFC files of station %1 (%2); the catalogue&apos;s station at this place is %3: check it before the import</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="121"/>
        <source>Файлы ASWFC станции %1 (%2); в каталоге у этого места станции нет: введите её код URSI</source>
        <translation>ASWFC files of station %1 (%2); the catalogue has no station at this place: enter its URSI code</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="182"/>
        <source>«Формат»</source>
        <translation>“Format”</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="183"/>
        <source>«Наименьший CS» 1</source>
        <translation>“Least CS” 1</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="184"/>
        <source>«Столбец списка»</source>
        <translation>“Listing column”</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="185"/>
        <source>«Название»</source>
        <translation>“Name”</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="185"/>
        <source>«Долгота»</source>
        <translation>“Longitude”</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="186"/>
        <source>«Широта»</source>
        <translation>“Latitude”</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="58"/>
        <source>новая станция с этими данными (иначе — из файлов)</source>
        <translation>a new station with these data (otherwise from the files)</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="57"/>
        <source>Код станции:</source>
        <translation>Station code:</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="54"/>
        <source>из строки Location списка или по каталогу</source>
        <translation>from the listing&apos;s Location line or the catalogue</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="61"/>
        <source>Название:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="65"/>
        <source>Долгота, °:</source>
        <translation>Longitude, °:</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="69"/>
        <source>Широта, °:</source>
        <translation>Latitude, °:</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="70"/>
        <source>заменить все прежние годы станции</source>
        <translation>replace all earlier years of the station</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="72"/>
        <source>брать и значения с оговоркой (буква Q в ASWFC)</source>
        <translation>take qualified values too (letter Q in ASWFC)</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="75"/>
        <source>Импорт</source>
        <translation>Import</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="76"/>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="134"/>
        <source>%1.

Сделать в «%2» новую базу (рабочая папка %2/home/fof2db, станции %2/base58) и импортировать в неё?</source>
        <translation>%1.

Make a new database in “%2” (working folder %2/home/fof2db, stations %2/base58) and import into it?</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="143"/>
        <source>%1.

Импортировать в станцию %2 всё равно?</source>
        <translation>%1.

Import into station %2 all the same?</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="161"/>
        <source>Готово</source>
        <translation>Done</translation>
    </message>
    <message>
        <location filename="../import_dialog.cpp" line="171"/>
        <source>Не выбраны файлы для импорта</source>
        <translation>No files are chosen for the import</translation>
    </message>
</context>
<context>
    <name>TMainFrame</name>
    <message>
        <location filename="../main_frame.cpp" line="15"/>
        <source>База</source>
        <translation>Database</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="19"/>
        <source>Анализ</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="24"/>
        <source>Вид</source>
        <translation>View</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="28"/>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="29"/>
        <location filename="../main_frame.cpp" line="35"/>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="36"/>
        <source>&lt;b&gt;fof2db %1&lt;/b&gt;&lt;p&gt;Часовые значения foF2 ионосферных станций и солнечный поток F10.7: просмотр, регрессии, таблицы, тренды и эталонная модель.&lt;/p&gt;&lt;p&gt;Данные программы:&lt;/p&gt;&lt;ul&gt;&lt;li&gt;суточный наблюдённый и приведённый к 1 а. е. поток F10.7 и индексы Ap с 1958 года из таблицы космической погоды CelesTrak SW-All.csv;&lt;/li&gt;&lt;li&gt;карты foF2 CCIR и URSI (Рек. МСЭ-R P.1239) в распространении PyIRI (лицензия MIT);&lt;/li&gt;&lt;li&gt;геомагнитное поле IGRF-14 (IAGA, 2024).&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Лицензия GPL-3.0-or-later.&lt;/p&gt;</source>
        <translation>&lt;b&gt;fof2db %1&lt;/b&gt;&lt;p&gt;Hourly foF2 of ionospheric stations and the solar flux F10.7: views, fits, tables, trends and the reference model.&lt;/p&gt;&lt;p&gt;Data of the program:&lt;/p&gt;&lt;ul&gt;&lt;li&gt;the daily observed and 1 AU-adjusted F10.7 and the Ap index from 1958, from CelesTrak&apos;s space weather table SW-All.csv;&lt;/li&gt;&lt;li&gt;the CCIR and URSI foF2 maps (Rec. ITU-R P.1239) as distributed by PyIRI (MIT licence);&lt;/li&gt;&lt;li&gt;the IGRF-14 geomagnetic field (IAGA, 2024).&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Licence GPL-3.0-or-later.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>TMapWindow</name>
    <message>
        <location filename="../map_window.cpp" line="113"/>
        <source>Показать:</source>
        <translation>Show:</translation>
    </message>
    <message>
        <location filename="../map_window.cpp" line="115"/>
        <source>Наклон</source>
        <translation>Slope</translation>
    </message>
    <message>
        <location filename="../map_window.cpp" line="115"/>
        <source>Тренд за десятилетие</source>
        <translation>Trend per decade</translation>
    </message>
    <message>
        <location filename="../map_window.cpp" line="115"/>
        <source>Ошибка наклона</source>
        <translation>Slope error</translation>
    </message>
    <message>
        <location filename="../map_window.cpp" line="72"/>
        <source>Местное время, ч</source>
        <translation>Local time, h</translation>
    </message>
    <message>
        <location filename="../map_window.cpp" line="73"/>
        <source>Месяц</source>
        <translation>Month</translation>
    </message>
    <message>
        <location filename="../map_window.cpp" line="134"/>
        <source>Регрессия по месяцам и местному времени: %1</source>
        <translation>Regression by month and local time: %1</translation>
    </message>
    <message>
        <location filename="../map_window.cpp" line="135"/>
        <source>%1: %2 по %3</source>
        <translation>%1: %2 against %3</translation>
    </message>
    <message>
        <location filename="../map_window.cpp" line="138"/>
        <source>Таблица регрессии по месяцам и местному времени, %1</source>
        <translation>Regression table by month and local time, %1</translation>
    </message>
    <message>
        <location filename="../map_window.cpp" line="156"/>
        <source>месяц %1, LT %2</source>
        <translation>month %1, LT %2</translation>
    </message>
    <message>
        <location filename="../map_window.cpp" line="158"/>
        <source>: регрессии нет</source>
        <translation>: no fit</translation>
    </message>
    <message>
        <location filename="../map_window.cpp" line="159"/>
        <source>: %1 = %2, n = %3, r = %4</source>
        <translation>: %1 = %2, n = %3, r = %4</translation>
    </message>
    <message>
        <location filename="../map_window.cpp" line="172"/>
        <source>Наклон, %1/с.е.п.</source>
        <translation>Slope, %1 per sfu</translation>
    </message>
    <message>
        <location filename="../map_window.cpp" line="172"/>
        <source>Тренд, %1 за десятилетие</source>
        <translation>Trend, %1 per decade</translation>
    </message>
    <message>
        <location filename="../map_window.cpp" line="173"/>
        <source>Ошибка наклона, %1/с.е.п.</source>
        <translation>Slope error, %1 per sfu</translation>
    </message>
</context>
<context>
    <name>TModelWindow</name>
    <message>
        <location filename="../model_window.cpp" line="17"/>
        <source>Модель</source>
        <translation>Model</translation>
    </message>
    <message>
        <location filename="../model_window.cpp" line="25"/>
        <source>Местное время, ч</source>
        <translation>Local time, h</translation>
    </message>
    <message>
        <location filename="../model_window.cpp" line="30"/>
        <source>год</source>
        <translation>year</translation>
    </message>
    <message>
        <location filename="../model_window.cpp" line="32"/>
        <source>карты</source>
        <translation>maps</translation>
    </message>
    <message>
        <location filename="../model_window.cpp" line="65"/>
        <source>модель %1, IG12 = %2</source>
        <translation>model %1, IG12 = %2</translation>
    </message>
    <message>
        <location filename="../model_window.cpp" line="70"/>
        <source>медианы наблюдений %1</source>
        <translation>observed medians %1</translation>
    </message>
    <message>
        <location filename="../model_window.cpp" line="71"/>
        <source>Модель: %1, месяц %2, %3</source>
        <translation>Model: %1, month %2, %3</translation>
    </message>
    <message>
        <location filename="../model_window.cpp" line="74"/>
        <source>%1 %2, foF2 по местному времени: модель %3 и медианы наблюдений</source>
        <translation>%1 %2, foF2 by local time: the %3 model and the observed medians</translation>
    </message>
</context>
<context>
    <name>TStationFinder</name>
    <message>
        <location filename="../station_finder.cpp" line="16"/>
        <source>%1 — %2, широта %3°, долгота %4°</source>
        <translation>%1 — %2, latitude %3°, longitude %4°</translation>
    </message>
    <message>
        <location filename="../station_finder.cpp" line="25"/>
        <source>Найти станцию</source>
        <translation>Find station</translation>
    </message>
    <message>
        <location filename="../station_finder.cpp" line="28"/>
        <source>Код или часть названия</source>
        <translation>Code or part of the name</translation>
    </message>
</context>
<context>
    <name>TStationMap</name>
    <message>
        <location filename="../station_map.cpp" line="39"/>
        <source>нет данных</source>
        <translation>no data</translation>
    </message>
    <message>
        <location filename="../station_map.cpp" line="40"/>
        <source>1–10 лет</source>
        <translation>1–10 years</translation>
    </message>
    <message>
        <location filename="../station_map.cpp" line="41"/>
        <source>11–20 лет</source>
        <translation>11–20 years</translation>
    </message>
    <message>
        <location filename="../station_map.cpp" line="42"/>
        <source>21–35 лет</source>
        <translation>21–35 years</translation>
    </message>
    <message>
        <location filename="../station_map.cpp" line="43"/>
        <source>более 35 лет</source>
        <translation>more than 35 years</translation>
    </message>
    <message>
        <location filename="../station_map.cpp" line="53"/>
        <source>Карта станций</source>
        <translation>Station map</translation>
    </message>
    <message>
        <location filename="../station_map.cpp" line="56"/>
        <source>Полосы широт</source>
        <translation>Latitude bands</translation>
    </message>
    <message>
        <location filename="../station_map.cpp" line="61"/>
        <source>Годы данных</source>
        <translation>Years of data</translation>
    </message>
    <message>
        <location filename="../station_map.cpp" line="61"/>
        <source>Тренд</source>
        <translation>Trend</translation>
    </message>
    <message>
        <location filename="../station_map.cpp" line="71"/>
        <source>Долгота, °</source>
        <translation>Longitude, °</translation>
    </message>
    <message>
        <location filename="../station_map.cpp" line="72"/>
        <source>Широта, °</source>
        <translation>Latitude, °</translation>
    </message>
    <message>
        <location filename="../station_map.cpp" line="86"/>
        <source>Нет изображения Земли %1 (пакет xplanet-images): показана только сетка</source>
        <translation>No image of the Earth %1 (package xplanet-images): the grid only is shown</translation>
    </message>
    <message>
        <location filename="../station_map.cpp" line="103"/>
        <source>устойчивый 95 % интервал содержит 0</source>
        <translation>robust 95 % interval holds 0</translation>
    </message>
    <message>
        <location filename="../station_map.cpp" line="103"/>
        <source>устойчивый 95 % интервал без 0</source>
        <translation>robust 95 % interval excludes 0</translation>
    </message>
    <message>
        <location filename="../station_map.cpp" line="134"/>
        <source>, годы %1–%2 (%3)</source>
        <translation>, years %1–%2 (%3)</translation>
    </message>
    <message>
        <location filename="../station_map.cpp" line="136"/>
        <source>, список лет не прочитан</source>
        <translation>, year list not read</translation>
    </message>
    <message>
        <location filename="../station_map.cpp" line="186"/>
        <source>Ни у одной станции нет тренда за этот месяц и час (нужно не меньше 11 лет с парами)</source>
        <translation>No station has a trend for this month and hour (at least 11 years with pairs are needed)</translation>
    </message>
    <message>
        <location filename="../station_map.cpp" line="207"/>
        <source>тренд, %1 за десятилетие</source>
        <translation>trend, %1 per decade</translation>
    </message>
    <message>
        <location filename="../station_map.cpp" line="212"/>
        <source>Станций с трендом %1; полые — устойчивый 95 % интервал содержит 0</source>
        <translation>Stations with a trend: %1; hollow: the robust 95 % interval holds 0</translation>
    </message>
    <message>
        <location filename="../station_map.cpp" line="217"/>
        <source>Станции базы (%1) по числу лет с данными</source>
        <translation>The database&apos;s stations (%1) by their years of data</translation>
    </message>
</context>
</TS>
